#pragma once
// A temporary directory for one test, removed with everything below it afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tkfsw.XXXXXX").string();
        char* made = mkdtemp(&tmpl[0]);
        path_ = made != nullptr ? made : "";
    }
    ~TempDir()
    {
        std::error_code ec;
        // Restore permissions first so that read-only test files can be removed.
        for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec)) {
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Parses arbitrary bytes as an embedded-file block and exports it into a fresh folder. Whatever
// the block says, nothing may land beside that folder, no file may pass the inflate cap, and a
// failed export leaves nothing behind.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../mbdf_file/FuzzScratch.h"
#include "data/MBDFFileBlock.h"

using namespace FILECACHE;

namespace {

// Names in folder other than . and ..; every entry is checked and, with remove, deleted.
int checkEntries(const std::string& folder, bool remove)
{
    int count = 0;
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) return 0;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        ++count;
        const std::string path = folder + "/" + n;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) std::abort();
        if (S_ISREG(st.st_mode) && uint64_t(st.st_size) > MBDFFileBlock::kMaxInflatedSize) std::abort();
        if (S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0) std::abort();  // never executable
        if (remove) {
            ::chmod(path.c_str(), 0700);
            if (S_ISDIR(st.st_mode)) {
                checkEntries(path, true);
                ::rmdir(path.c_str());
            } else {
                ::unlink(path.c_str());
            }
        }
    }
    ::closedir(d);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string sandbox = fuzzScratch() + "/export";
    const std::string dest = sandbox + "/dest";
    ::mkdir(sandbox.c_str(), 0700);

    MBDFFileBlock block;
    uint32_t consumed = 0;
    if (failed(block.initialize(data, uint32_t(size), consumed))) {
        return 0;
    }
    const MBDFResult r = block.exportFile(dest.c_str());
    // Only the destination may exist in the sandbox, and it holds at most the one entry.
    DIR* d = ::opendir(sandbox.c_str());
    if (d == nullptr) std::abort();
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != ".." && n != "dest") std::abort();
    }
    ::closedir(d);
    const int entries = checkEntries(dest, true);
    if (entries > 1) std::abort();
    if (failed(r) && entries != 0) std::abort();
    if (!failed(r) && entries != 1) std::abort();
    ::rmdir(dest.c_str());
    return 0;
}

#pragma once
// The one way a file the user cares about is written and read back.
//
// A save goes to a temporary file in the same folder; every write, the flush and the sync
// are checked; only then is it renamed over the old file and the folder synced. A full disk,
// a file-size limit, a crash or a power loss leaves the old file or the new one, never a
// half one, and every failure comes back with its reason. A save never writes through a
// symbolic link nor onto anything that is not a regular file: it refuses and leaves both the
// link and its target as they are.
//
// Reads open without following links and without blocking (a FIFO at the path cannot hang
// the caller), accept only a regular file and stop at a size cap.
//
// Qt-free, usable from any thread; one SafeSaveFile belongs to one thread at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace SafeSave {

// What a save or a read ended with. errorCode is an errno value (0 when ok); message is a
// sentence naming the path and the reason, ready for the log.
struct Result {
    bool ok = true;
    int errorCode = 0;
    std::string message;

    explicit operator bool() const { return ok; }
    static Result success() { return {}; }
    static Result failure(int code, std::string text) { return {false, code, std::move(text)}; }
};

// The suffix every temporary of ours carries, followed by six random characters.
constexpr const char* kTemporaryTag = ".tksave-";

// Writes a file in pieces, like a save file: open(), any number of write(), then commit()
// (or cancel(), or destruction, which throws the temporary away and leaves the old file).
class SafeSaveFile {
public:
    SafeSaveFile() = default;
    ~SafeSaveFile();
    SafeSaveFile(const SafeSaveFile&) = delete;
    SafeSaveFile& operator=(const SafeSaveFile&) = delete;

    // Makes the temporary beside path. Refuses when path is a link or not a regular file.
    [[nodiscard]] Result open(const std::string& path);
    // Appends bytes; the first failure sticks and is returned again by commit().
    [[nodiscard]] Result write(const void* data, size_t size);
    // Syncs and closes the temporary, renames it over path and syncs the folder.
    [[nodiscard]] Result commit();
    // Drops the temporary; the old file stays.
    void cancel();

    bool isOpen() const { return fd_ >= 0; }

private:
    void fail(int code, const std::string& what);

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    Result state_;
};

// The whole save in one call.
[[nodiscard]] Result writeFile(const std::string& path, const void* data, size_t size);
[[nodiscard]] inline Result writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeFile(path, bytes.data(), bytes.size());
}

// Reads a whole regular file of at most maxBytes into bytes (cleared on failure). A missing
// file gives ENOENT, a link ELOOP, anything that is not a regular file EINVAL, a larger file
// EFBIG.
[[nodiscard]] Result readFile(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes);

// Keeps the regular file at path under a second name, path + suffix (or path + suffix + "-2",
// "-3" … when that is taken by another file), before something is saved over it: a file
// that could not be read, say, which the user may still want back. Nothing is copied: the
// kept name is a link to the same file, or, where links are refused, the file itself moved
// (then path is gone until the next save). A file kept under that name already counts as
// kept. keptAs receives the name used.
[[nodiscard]] Result keepAside(const std::string& path, const std::string& suffix, std::string* keptAs = nullptr);

// Removes the temporaries of ours that a killed process left in folder (names carrying
// kTemporaryTag). Returns how many were removed.
int removeStaleTemporaries(const std::string& folder);

// A file-size limit must make a save fail with EFBIG, not kill the process with SIGXFSZ.
// Called once at start-up; safe to call again.
void ignoreFileSizeSignal();

}  // namespace SafeSave

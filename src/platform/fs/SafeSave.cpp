#include "platform/fs/SafeSave.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeSave {
namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string describe(const std::string& what, const std::string& path, int code) {
    return what + " '" + path + "': " + std::strerror(code);
}

// Checks what already sits at path: nothing, or a regular file (whose permission bits are
// returned so the new file keeps them; *exists tells which). Anything else is refused.
Result checkTarget(const std::string& path, mode_t* mode, bool* exists) {
    *exists = false;
    if (path.empty() || path.back() == '/')
        return Result::failure(EINVAL, "Cannot save to '" + path + "': not a file name");
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return Result::success();
        const int code = errno;
        return Result::failure(code, describe("Cannot look at", path, code));
    }
    if (S_ISLNK(st.st_mode))
        return Result::failure(ELOOP, "Refusing to save through the symbolic link '" + path + "'");
    if (!S_ISREG(st.st_mode))
        return Result::failure(EINVAL, "Refusing to save over '" + path + "': it is not a regular file");
    *mode = st.st_mode & 07777;
    *exists = true;
    return Result::success();
}

std::string randomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, int(sizeof(kChars)) - 2);
    std::string s(6, 'X');
    for (char& c : s)
        c = kChars[pick(engine)];
    return s;
}

constexpr size_t kSuffixLength = 6;

// True for "<anything>.tksave-" followed by exactly six characters of our alphabet.
bool endsWithTemporaryTag(const char* name) {
    const size_t length = std::strlen(name);
    const size_t tagLength = std::strlen(kTemporaryTag);
    if (length < tagLength + kSuffixLength)
        return false;
    const char* suffix = name + length - kSuffixLength;
    if (std::strncmp(suffix - tagLength, kTemporaryTag, tagLength) != 0)
        return false;
    return std::all_of(suffix, suffix + kSuffixLength, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// The temporary's name beside path. A name near the file-name limit is shortened so that
// the tag and the suffix still fit.
std::string temporaryBeside(const std::string& path) {
    constexpr size_t kNameMax = 255;
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t extra = std::strlen(kTemporaryTag) + kSuffixLength;
    std::string base = path;
    if (path.size() - nameStart + extra > kNameMax)
        base.resize(nameStart + (kNameMax - extra));
    return base + kTemporaryTag + randomSuffix();
}

// Makes a change of the folder's entries (a rename, a link) survive a power loss.
void syncFolderOf(const std::string& path) {
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

SafeSaveFile::~SafeSaveFile() {
    cancel();
}

void SafeSaveFile::fail(int code, const std::string& what) {
    if (state_.ok)
        state_ = Result::failure(code, describe(what, path_, code));
}

Result SafeSaveFile::open(const std::string& path) {
    cancel();
    path_ = path;
    state_ = Result::success();
    mode_t mode = 0;
    bool exists = false;
    Result target = checkTarget(path, &mode, &exists);
    if (!target)
        return state_ = target;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = temporaryBeside(path);
        // 0666 lets the umask decide, as for any new file; an existing file's bits are kept below.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        const int code = errno;
        temporary_.clear();
        fail(code, "Cannot create a file beside");
        return state_;
    }
    if (exists && ::fchmod(fd_, mode) != 0) {
        fail(errno, "Cannot keep the permissions of");
        cancel();
    }
    return state_;
}

Result SafeSaveFile::write(const void* data, size_t size) {
    if (fd_ < 0) {
        fail(EBADF, "Nothing open to write for");
        return state_;
    }
    const char* p = static_cast<const char*>(data);
    while (state_.ok && size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, "Cannot write");
        } else if (n == 0) {
            fail(EIO, "Cannot write");
        } else {
            p += n;
            size -= size_t(n);
        }
    }
    return state_;
}

Result SafeSaveFile::commit() {
    if (fd_ < 0) {
        fail(EBADF, "Nothing open to save for");
        return state_;
    }
    if (state_.ok && ::fsync(fd_) != 0)
        fail(errno, "Cannot sync");
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fail(errno, "Cannot close");
    if (state_.ok) {
        // The target may have changed since open(); check again so that a link made meanwhile
        // is not replaced either.
        mode_t mode = 0;
        bool exists = false;
        Result target = checkTarget(path_, &mode, &exists);
        if (!target)
            state_ = target;
    }
    if (state_.ok && ::rename(temporary_.c_str(), path_.c_str()) != 0)
        fail(errno, "Cannot put in place");
    if (!state_.ok) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return state_;
    }
    temporary_.clear();
    // The new file is in place, so the save has succeeded whatever follows; a folder that
    // cannot be synced (some file systems refuse) only weakens what survives a power loss.
    syncFolderOf(path_);
    return state_;
}

void SafeSaveFile::cancel() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

Result writeFile(const std::string& path, const void* data, size_t size) {
    SafeSaveFile file;
    Result r = file.open(path);
    if (!r)
        return r;
    r = file.write(data, size);
    if (!r)
        return r;
    return file.commit();
}

Result readFile(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes) {
    bytes.clear();
    // Look first, so that a device node is never opened (opening one can have effects of its
    // own); what is opened is then checked to be what was looked at.
    struct stat seen {};
    if (::lstat(path.c_str(), &seen) != 0) {
        const int code = errno;
        return Result::failure(code, describe("Cannot open", path, code));
    }
    if (S_ISLNK(seen.st_mode))
        return Result::failure(ELOOP, "Refusing to read through the symbolic link '" + path + "'");
    if (!S_ISREG(seen.st_mode))
        return Result::failure(EINVAL, "Not reading '" + path + "': it is not a regular file");
    // O_NONBLOCK: should a FIFO have taken the file's place, opening it must not wait for a
    // writer. O_NOFOLLOW: nor may a link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (code == ELOOP)
            return Result::failure(code, "Refusing to read through the symbolic link '" + path + "'");
        return Result::failure(code, describe("Cannot open", path, code));
    }
    struct stat st {};
    Result result;
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        result = Result::failure(code, describe("Cannot look at", path, code));
    } else if (!S_ISREG(st.st_mode) || st.st_dev != seen.st_dev || st.st_ino != seen.st_ino) {
        result = Result::failure(EINVAL, "Not reading '" + path + "': it is not a regular file");
    } else if (uint64_t(st.st_size) > maxBytes) {
        result = Result::failure(EFBIG, "Not reading '" + path + "': larger than " +
                                            std::to_string(maxBytes) + " bytes");
    } else {
        // Read one byte past the cap so that a file that grew meanwhile still fails.
        bytes.resize(size_t(st.st_size) + 1 <= maxBytes ? size_t(st.st_size) + 1 : maxBytes + 1);
        size_t have = 0;
        while (have < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                const int code = errno;
                result = Result::failure(code, describe("Cannot read", path, code));
                break;
            }
            if (n == 0)
                break;
            have += size_t(n);
            if (have == bytes.size() && have <= maxBytes)
                bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        if (result && have > maxBytes)
            result = Result::failure(EFBIG, "Not reading '" + path + "': larger than " +
                                                std::to_string(maxBytes) + " bytes");
        bytes.resize(have);
    }
    ::close(fd);
    if (!result)
        bytes.clear();
    return result;
}

Result keepAside(const std::string& path, const std::string& suffix, std::string* keptAs) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        const int code = errno;
        return Result::failure(code, describe("Cannot look at", path, code));
    }
    if (!S_ISREG(st.st_mode))
        return Result::failure(EINVAL, "Not keeping '" + path + "' aside: it is not a regular file");
    int refused = 0;
    for (int n = 1; n < 100; ++n) {
        const std::string name = n == 1 ? path + suffix : path + suffix + "-" + std::to_string(n);
        struct stat there {};
        if (::lstat(name.c_str(), &there) == 0) {
            // Kept already by an earlier run whose save did not get through.
            if (S_ISREG(there.st_mode) && there.st_dev == st.st_dev && there.st_ino == st.st_ino) {
                if (keptAs)
                    *keptAs = name;
                return Result::success();
            }
            continue;
        }
        if (errno != ENOENT) {
            const int code = errno;
            return Result::failure(code, describe("Cannot look at", name, code));
        }
        // A second name for the same file: nothing is copied, and the file stays at path.
        bool kept = ::link(path.c_str(), name.c_str()) == 0;
        if (!kept && errno == EEXIST)
            continue;
        if (!kept) {
            refused = errno;
            // Some file systems, and the rule that protects links to other users' files,
            // refuse a link: move the file instead, never over another one.
            kept = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0;
            if (!kept && errno == EEXIST)
                continue;
        }
        if (!kept)
            return Result::failure(refused, describe("Cannot keep aside", path, refused));
        syncFolderOf(path);
        if (keptAs)
            *keptAs = name;
        return Result::success();
    }
    return Result::failure(EEXIST, "Cannot keep '" + path + "' aside: too many kept already");
}

int removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    int removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        if (!endsWithTemporaryTag(entry->d_name))
            continue;
        const std::string full = folder + "/" + entry->d_name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace SafeSave

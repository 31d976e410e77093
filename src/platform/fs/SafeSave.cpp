#include "platform/fs/SafeSave.h"

#include <cerrno>
#include <csignal>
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
// returned so the new file keeps them). Anything else is refused.
Result checkTarget(const std::string& path, mode_t* mode) {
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

bool endsWithTemporaryTag(const char* name) {
    const char* tag = std::strstr(name, kTemporaryTag);
    if (tag == nullptr)
        return false;
    const char* rest = tag + std::strlen(kTemporaryTag);
    return std::strlen(rest) == 6 && std::strstr(rest, kTemporaryTag) == nullptr;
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
    Result target = checkTarget(path, &mode);
    if (!target)
        return state_ = target;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = path + kTemporaryTag + randomSuffix();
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
    if (mode != 0 && ::fchmod(fd_, mode) != 0) {
        fail(errno, "Cannot keep the permissions of");
        cancel();
        state_.ok = false;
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
        Result target = checkTarget(path_, &mode);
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
    // The new file is in place; a folder that cannot be synced (some file systems refuse) does
    // not make the save a failure.
    const int dir = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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
    // O_NONBLOCK: opening a FIFO must not wait for a writer. O_NOFOLLOW: a link is refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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
    } else if (!S_ISREG(st.st_mode)) {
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

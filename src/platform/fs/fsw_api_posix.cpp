// File-system wrapper over the POSIX stream, status and directory interfaces.
#include "platform/fs/fsw_api.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/rlib.h"

// Carries out the fsw_ calls with stdio streams, stat and directory streams, and turns errno into
// 32-bit codes whose top bit marks a failure. A hooked operation checks its arguments, runs its
// pre-hook, does the system call and then runs the post-hook if the pre-hook asked for it; the
// hook table is the state these calls share. An open file travels as a FILE pointer widened to 64
// bits, while fsw_openDir hands out this heap block, which fsw_closeDir frees. Tree copy and
// removal go back through the public calls, so nested steps run hooks too.
struct FswDirHolder {
    DIR* dir;
};

namespace {

// Line identifiers of the wrapper's log statements and debug break.
constexpr int kLineMakeDirTooLong = 1294;
constexpr int kLineCopyDirEntrySize = 1390;
constexpr int kLineCopyDirBuffer = 1397;
constexpr int kLineRemoveDirEntrySize = 1539;
constexpr int kLineRemoveDirBuffer = 1546;

constexpr size_t kMakeDirPrefixSize = 1024;
// Room for a 255-byte name, the usual POSIX file-name limit, plus its NUL.
constexpr uint32_t kDirEntrySize = 256;
constexpr size_t kCopyChunk = 256;

// Stands in every pre-hook slot until fsw_setCallback replaces it. It leaves the post-hook request
// at zero, so by default no post-hook runs. Its failure code for a null flag would matter only to
// fsw_open and fsw_makeFile, the two callers that look at a pre-hook's result.
uint32_t preHookDefault(void* flag, ...)
{
    if (flag == nullptr) {
        return FSW_E_GENERAL;
    }
    *static_cast<uint32_t*>(flag) = 0;
    return 0;
}

uint32_t hookNoop(void*, ...) { return 0; }

// Starts out fully filled, so the wrapper works before a caller installs hooks. Operation indexes
// are odd and name the pre-hook; the post-hook is the next even index, for example 7 and 8 for
// open, up to 63 and 64 for format, which is the last of the 65 entries.
struct HookTable {
    FswHook entries[FSW_HOOK_COUNT];
    HookTable()
    {
        for (int i = 0; i < FSW_HOOK_COUNT; ++i) {
            // Pre-hooks sit at the odd indexes from 7 on.
            entries[i] = (i >= 7 && (i % 2) == 1) ? preHookDefault : hookNoop;
        }
    }
};

// The table is built on the first call, so a wrapper call made during another file's static
// initialisation still finds it ready. The reference is to the one shared table, which is how
// fsw_setCallback changes it for everybody.
HookTable& hooks()
{
    static HookTable table;
    return table;
}

// Runs the pre-hook at index op and returns its code, or 0 when the slot is null. The flag is
// cleared first, so a null slot or a hook that does not touch it means no post-hook. The arguments
// pass through C varargs without type checks: a hook must read them with exactly the types and
// order used at the call site.
template <typename... A>
uint32_t callPre(int op, uint32_t* flag, A... args)
{
    *flag = 0;
    FswHook h = hooks().entries[op];
    return h != nullptr ? h(flag, args...) : 0;
}

// Runs the hook at op + 1 if the pre-hook set the flag, and drops its result, so a post-hook
// cannot change the code an operation returns through its own return value. What goes in as first
// differs by operation: it may be the handle, the path or null.
template <typename... A>
void callPost(int op, uint32_t flag, void* first, A... args)
{
    FswHook h = hooks().entries[op + 1];
    if (flag != 0 && h != nullptr) {
        h(first, args...);
    }
}

// Tests only the top bit, so FSW_EOF, which is 1, counts as success.
inline bool isFailure(uint32_t code) { return (code & 0x80000000u) != 0; }

// A failure code for a call known to have failed: errno 0 must not read as success.
uint32_t failCode(int err)
{
    uint32_t code = fsw_mapErrno(err);
    return code == FSW_OK ? FSW_E_OTHER : code;
}

// The inverse of the cast in fsw_open. Going through uintptr_t narrows the 64-bit handle to
// pointer size, which matters where pointers have 32 bits. Check with validHandle first, because
// the all-ones value is no stream.
FILE* streamOf(const FSW_HANDLE* handle) { return reinterpret_cast<FILE*>(static_cast<uintptr_t>(*handle)); }

bool validHandle(const FSW_HANDLE* handle) { return handle != nullptr && *handle != FSW_INVALID_HANDLE; }

void setDefaultDate(FswDateTime* out)
{
    *out = FswDateTime{2000, 1, 1, 0, 0, 0};
}

// Seconds since the epoch to a UTC record.
uint32_t toUtcRecord(time_t seconds, FswDateTime* out)
{
    // A null record means the caller does not want this time, which lets fsw_getDateTime be asked
    // for just one or two of its three.
    if (out == nullptr) {
        return FSW_OK;
    }
    // Filled in before the conversion so that the caller has a defined date even when gmtime_r
    // cannot represent the seconds, as with a year too large for struct tm.
    setDefaultDate(out);
    struct tm tmv;
    errno = 0;
    if (gmtime_r(&seconds, &tmv) == nullptr) {
        return fsw_mapErrno(errno) != FSW_OK ? FSW_E_INVALID : FSW_OK;
    }
    fswDateTimeFromTm(tmv, out);
    return FSW_OK;
}

// Checked before a caller's date goes to mktime. The year floor matches struct tm, which counts
// years from 1900, and seconds up to 61 leave room for leap seconds. Month and day are not tested
// here.
bool recordInRange(const FswDateTime& d)
{
    return d.year >= 1900 && d.hour <= 23 && d.minute <= 59 && d.second <= 61;
}

// A caller's local date to seconds since the epoch. Daylight saving is left to the system
// for that date, so a summer date is not read one hour off.
uint32_t fromLocalRecord(const FswDateTime* in, time_t* seconds)
{
    *seconds = 0;
    if (in == nullptr) {
        return FSW_OK;
    }
    struct tm tmv = fswDateTimeToTm(*in);
    tmv.tm_isdst = -1;
    // mktime returns -1 both for an error and for the valid instant one second before the epoch.
    // Clearing errno first lets the test below tell them apart: -1 with errno still 0 is taken as
    // a real time.
    errno = 0;
    time_t t = mktime(&tmv);
    if (t == static_cast<time_t>(-1) && errno != 0) {
        return fsw_mapErrno(errno) != FSW_OK ? FSW_E_INVALID : FSW_OK;
    }
    *seconds = t;
    return FSW_OK;
}

// Sets both times in whole seconds, since a date record carries nothing finer. utimes follows a
// symbolic link, so the times of its target change.
uint32_t setTimes(const char* path, time_t accessed, time_t modified)
{
    struct timeval tv[2];
    tv[0].tv_sec = accessed;
    tv[0].tv_usec = 0;
    tv[1].tv_sec = modified;
    tv[1].tv_usec = 0;
    return utimes(path, tv) == 0 ? FSW_OK : failCode(errno);
}

// Copies a name and cuts it to fit, always ending it with a NUL: with size 4, "abcdef" becomes
// "abc". The size must be at least 1, or size - 1 would wrap around; the public calls reject a
// zero size before they get here.
void copyName(char* dst, uint32_t size, const char* src)
{
    size_t n = std::strlen(src);
    if (n >= size) {
        n = size - 1;
    }
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// Adds a slash without looking for one, so "a/" and "b" give "a//b"; POSIX reads repeated slashes
// inside a path as one.
std::string joinPath(const char* dir, const char* name)
{
    std::string p(dir);
    p += '/';
    p += name;
    return p;
}

// A directory lists itself and its parent. A walk that did not skip them would descend into itself
// or climb out of the tree.
bool isDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Lexically normalised absolute form of a path whose tail may not exist yet: the longest
// existing prefix is resolved with realpath, the rest is appended with "." and ".." folded.
std::string comparablePath(const std::string& path)
{
    std::string head = path;
    std::string tail;
    // Each round that fails to resolve head moves its last component to the front of tail. For
    // "/data/new/../copy", where only the real directory "/data" exists, tail grows from "copy" to
    // "../copy" to "new/../copy". Then "/data" resolves, and folding gives "/data/new", "/data"
    // and at last "/data/copy".
    for (;;) {
        char* real = realpath(head.empty() ? "." : head.c_str(), nullptr);
        if (real != nullptr) {
            std::string out(real);
            std::free(real);
            size_t pos = 0;
            while (pos <= tail.size()) {
                size_t next = tail.find('/', pos);
                if (next == std::string::npos) {
                    next = tail.size();
                }
                std::string part = tail.substr(pos, next - pos);
                if (part == "..") {
                    size_t cut = out.find_last_of('/');
                    // When the only slash is the leading one, erasing from 1 keeps it, so ".." at
                    // or just below the root gives "/" and never an empty string; out.back() below
                    // relies on that.
                    out.erase(cut == 0 ? 1 : cut);
                } else if (!part.empty() && part != ".") {
                    if (out.back() != '/') {
                        out += '/';
                    }
                    out += part;
                }
                pos = next + 1;
            }
            return out;
        }
        size_t cut = head.find_last_of('/');
        // No slash is left, so the path is relative: the remaining name joins the tail and the
        // current directory becomes the prefix to resolve.
        if (cut == std::string::npos) {
            tail = head + (tail.empty() ? "" : "/" + tail);
            head = ".";
            if (tail.empty()) {
                return std::string();
            }
            continue;
        }
        tail = head.substr(cut + 1) + (tail.empty() ? "" : "/" + tail);
        head = cut == 0 ? "/" : head.substr(0, cut);
    }
}

// Compares whole components, and expects both paths already in the form comparablePath returns.
// The added slash keeps "/a/bc" from counting as inside "/a/b", while "/a/b/c" does count. An
// outer path of "/" already ends in a slash and gets no second one. An empty path is inside
// nothing.
bool isInsideOrSame(const std::string& inner, const std::string& outer)
{
    if (inner.empty() || outer.empty()) {
        return false;
    }
    if (inner == outer) {
        return true;
    }
    std::string prefix = outer.back() == '/' ? outer : outer + '/';
    return inner.compare(0, prefix.size(), prefix) == 0;
}

// Recreates the link with the same target text, so a relative link is then resolved from its new
// place. An existing entry at destination makes symlink fail with EEXIST; nothing is overwritten.
uint32_t copyLink(const char* source, const char* destination)
{
    std::string target(PATH_MAX, '\0');
    ssize_t n = readlink(source, &target[0], target.size());
    // readlink adds no NUL and cuts silently, so a result that fills the whole buffer may be
    // incomplete and is refused as too long.
    if (n < 0 || static_cast<size_t>(n) >= target.size()) {
        return n < 0 ? failCode(errno) : FSW_E_NAME_TOO_LONG;
    }
    target.resize(static_cast<size_t>(n));
    return symlink(target.c_str(), destination) == 0 ? FSW_OK : failCode(errno);
}

uint32_t copyDirTree(const char* source, const char* destination);

// Opens a directory without following a symlink at its last component, so a tree walk can
// never be redirected out of the tree.
uint32_t openDirNoFollow(FSW_DIR_HANDLE* dir, const char* path)
{
    *dir = nullptr;
    int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return failCode(errno);
    }
    auto* holder = static_cast<FswDirHolder*>(std::malloc(sizeof(FswDirHolder)));
    if (holder == nullptr) {
        close(fd);
        return FSW_E_NO_MEMORY;
    }
    // On success the directory stream owns fd, and closedir will close it. On failure ownership
    // stays here, so both fd and the holder are released below; the error code is taken first
    // because close may change errno.
    holder->dir = fdopendir(fd);
    if (holder->dir == nullptr) {
        uint32_t code = failCode(errno);
        close(fd);
        std::free(holder);
        return code;
    }
    *dir = holder;
    return FSW_OK;
}

// One entry of a tree walk: checks the handle, reads the next name into a fresh buffer.
// Returns FSW_OK with *name set, FSW_E_NOT_FOUND at the end, or a failure (logged).
uint32_t nextWalkEntry(FSW_DIR_HANDLE dir, char** name, int sizeLine, const char* sizeMsg, int bufLine,
                       const char* bufMsg)
{
    *name = nullptr;
    uint32_t entrySize = 0;
    if (fsw_readDirSize(dir, &entrySize) != FSW_OK) {
        rlib_cfg_devicelog_head(__FILE__, sizeLine);
        rlib_cfg_devicelog_msg(sizeMsg);
        return FSW_E_WRONG_KIND;
    }
    char* buffer = static_cast<char*>(std::malloc(entrySize));
    if (buffer == nullptr) {
        rlib_cfg_devicelog_head(__FILE__, bufLine);
        rlib_cfg_devicelog_msg(bufMsg);
        return FSW_E_GENERAL;
    }
    uint32_t r = fsw_readDir(dir, buffer, entrySize, nullptr);
    if (r != FSW_OK) {
        std::free(buffer);
        return r == FSW_E_NOT_FOUND ? FSW_E_NOT_FOUND : r;
    }
    *name = buffer;
    return FSW_OK;
}

// Walks the entries of an open directory other than "." and "..": visit(name, walk) handles
// one and may set walk. Stops at the end, at a failed read (its code becomes walk) or once
// walk holds a failure. The log lines and messages name the caller. Returns walk.
template <typename Visit>
uint32_t walkEntries(FSW_DIR_HANDLE dir, int sizeLine, const char* sizeMsg, int bufLine, const char* bufMsg,
                     Visit visit)
{
    uint32_t walk = FSW_OK;
    for (;;) {
        char* name = nullptr;
        uint32_t r = nextWalkEntry(dir, &name, sizeLine, sizeMsg, bufLine, bufMsg);
        if (r == FSW_E_NOT_FOUND) {
            break;
        }
        if (r != FSW_OK) {
            walk = r;
            break;
        }
        if (!isDotEntry(name)) {
            visit(name, walk);
        }
        std::free(name);
        // Tested after the free, so the name is released even when its visit failed.
        if (isFailure(walk)) {
            break;
        }
    }
    return walk;
}

// Copies one level and calls itself for subdirectories. The destination is made first and may
// already exist, in which case the entries are merged into it. The first failing entry ends the
// walk, and details are folded into FSW_E_DIR_OP, or FSW_E_NOT_FOUND when either directory cannot
// be made or opened. Callers must already have ruled out a destination inside the source, as
// fsw_copyDir does.
uint32_t copyDirTree(const char* source, const char* destination)
{
    if (fsw_makeDir(destination) != FSW_OK) {
        return FSW_E_NOT_FOUND;
    }
    FSW_DIR_HANDLE dir = nullptr;
    if (fsw_openDir(&dir, source) != FSW_OK) {
        return FSW_E_NOT_FOUND;
    }
    const uint32_t walk = walkEntries(
        dir, kLineCopyDirEntrySize, "[E] fsw_copyDir - cannot get a directory entry size!\n", kLineCopyDirBuffer,
        "[E] fsw_copyDir - cannot allocate buffer memory!\n", [&](const char* name, uint32_t& status) {
            std::string from = joinPath(source, name);
            std::string to = joinPath(destination, name);
            struct stat st;
            // lstat: a link is copied as a link, never followed (it may point at an
            // ancestor and make the copy endless).
            if (lstat(from.c_str(), &st) != 0) {
                status = failCode(errno);
            } else if (S_ISLNK(st.st_mode)) {
                status = copyLink(from.c_str(), to.c_str());
            } else if (S_ISDIR(st.st_mode)) {
                status = copyDirTree(from.c_str(), to.c_str());
            } else if (S_ISREG(st.st_mode)) {
                status = fsw_copy(from.c_str(), to.c_str());
            }
            // Devices, pipes and sockets are skipped: reading a pipe could block for ever.
        });
    uint32_t closed = fsw_closeDir(dir);
    return (isFailure(closed) || isFailure(walk)) ? FSW_E_DIR_OP : FSW_OK;
}

// Empties a directory and then removes it. Subdirectories go through fsw_removeDir, which comes
// back here, so the deepest level goes first and each level runs its own hooks. Any failure below
// comes back as FSW_E_DIR_OP, and what was deleted before it stays deleted.
uint32_t removeTree(const char* path)
{
    FSW_DIR_HANDLE dir = nullptr;
    if (openDirNoFollow(&dir, path) != FSW_OK) {
        return FSW_E_NOT_FOUND;
    }
    const uint32_t walk = walkEntries(
        dir, kLineRemoveDirEntrySize, "[E] fsw_removeDir - cannot get a directory entry size!\n",
        kLineRemoveDirBuffer, "[E] fsw_removeDir - cannot allocate buffer memory!\n",
        [&](const char* name, uint32_t& status) {
            std::string child = joinPath(path, name);
            struct stat st;
            // lstat: a symlink to a directory is removed as a link; its target, which may lie
            // outside the tree, is never entered.
            if (lstat(child.c_str(), &st) != 0) {
                status = failCode(errno);
            } else if (S_ISDIR(st.st_mode)) {
                status = fsw_removeDir(child.c_str(), 1);
            } else {
                status = fsw_removeFile(child.c_str());
            }
        });
    uint32_t closed = fsw_closeDir(dir);
    uint32_t removed = FSW_OK;
    // rmdir needs an empty directory, so it is tried only after a complete walk.
    if (!isFailure(walk)) {
        removed = rmdir(path) == 0 ? FSW_OK : failCode(errno);
    }
    return (isFailure(closed) || isFailure(walk) || isFailure(removed)) ? FSW_E_DIR_OP : FSW_OK;
}

// The next name of a directory stream into name (cut to nameSize); false at the end or on a
// failed read, with name left empty.
bool readNextName(DIR* d, char* name, uint32_t nameSize)
{
    struct dirent* e = readdir(d);
    if (e == nullptr) {
        name[0] = '\0';
        return false;
    }
    copyName(name, nameSize, e->d_name);
    return true;
}

}  // namespace

// Several errno values share one code, so the mapping cannot be reversed: ENOTDIR, EISDIR, ELOOP
// and ESTALE all read as FSW_E_WRONG_KIND. Common errors with no case of their own, such as EACCES
// and ENOSPC, come out as FSW_E_OTHER.
uint32_t fsw_mapErrno(int err)
{
    switch (err) {
    case 0: return FSW_OK;
    case ENOENT: return FSW_E_NOT_FOUND;
    case EEXIST: return FSW_E_EXISTS;
    case ENOTDIR:
    case EISDIR:
    case ELOOP:
    case ESTALE: return FSW_E_WRONG_KIND;
    case ENOTEMPTY: return FSW_E_NOT_EMPTY;
    case ETXTBSY: return FSW_E_BUSY;
    case ENAMETOOLONG: return FSW_E_NAME_TOO_LONG;
    case EFBIG: return FSW_E_TOO_LARGE;
    case EMFILE: return FSW_E_TOO_MANY_OPEN;
    case EDQUOT: return FSW_E_QUOTA;
    case ENOTSUP: return FSW_E_NOT_SUPPORTED;
    case EIO: return FSW_E_IO;
    case ENOMEM: return FSW_E_NO_MEMORY;
    case EINVAL: return FSW_E_INVALID;
    default: return FSW_E_OTHER;
    }
}

// Turns the access bits into an fopen mode. With write access CREATE wins over APPEND, and APPEND
// over EXISTING: WRITE | CREATE | APPEND is 2 + 64 + 32 = 98 and gives "wb", which empties an
// existing file. Write access with none of the three is refused; for read alone those bits are
// ignored. On every failure past the argument check the handle holds the invalid value.
uint32_t fsw_open(FSW_HANDLE* handle, const char* path, uint32_t access, void* hookArg)
{
    if (handle == nullptr || path == nullptr) {
        return FSW_E_INVALID;
    }
    *handle = FSW_INVALID_HANDLE;
    const bool rd = (access & FSW_ACCESS_READ) != 0;
    const bool wr = (access & FSW_ACCESS_WRITE) != 0;
    const char* mode = nullptr;
    if (rd && wr) {
        mode = (access & FSW_ACCESS_CREATE)   ? "wb+"
               : (access & FSW_ACCESS_APPEND) ? "ab+"
               : (access & FSW_ACCESS_EXISTING) ? "rb+"
                                                : nullptr;
    } else if (wr) {
        mode = (access & FSW_ACCESS_CREATE)   ? "wb"
               : (access & FSW_ACCESS_APPEND) ? "ab"
               : (access & FSW_ACCESS_EXISTING) ? "rb+"
                                                : nullptr;
    } else if (rd) {
        mode = "rb";
    }
    if (mode == nullptr) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    uint32_t pre = callPre(FSW_HOOK_OPEN, &flag, path, wr ? 1u : 0u, hookArg);
    // The pre-hook may veto the open: a failure code from it is returned as it stands, the file is
    // not touched and no post-hook runs.
    if (isFailure(pre)) {
        return pre;
    }
    FILE* f = std::fopen(path, mode);
    uint32_t result = FSW_OK;
    if (f == nullptr) {
        result = failCode(errno);
    } else {
        *handle = static_cast<FSW_HANDLE>(reinterpret_cast<uintptr_t>(f));
    }
    callPost(FSW_HOOK_OPEN, flag, f != nullptr ? static_cast<void*>(handle) : nullptr, path, wr ? 1u : 0u);
    return result;
}

// fclose writes out what is still buffered, so a full disk may first show here and the result
// should be checked. The stream is gone even after a failure, so the handle must not be used
// again.
uint32_t fsw_close(FSW_HANDLE* handle)
{
    if (!validHandle(handle)) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    callPre(FSW_HOOK_CLOSE, &flag, handle);
    uint32_t result = std::fclose(streamOf(handle)) == 0 ? FSW_OK : failCode(errno);
    callPost(FSW_HOOK_CLOSE, flag, handle);
    return result;
}

// A short read is a success with FSW_EOF, not a failure. Reading a 10-byte file 8 bytes at a time
// gives FSW_OK with 8 and then FSW_EOF with 2; an 8-byte file gives FSW_OK with 8 and then FSW_EOF
// with 0. *bytesRead is set only when the result is not a failure.
uint32_t fsw_read(void* buffer, uint32_t* bytesRead, uint32_t size, FSW_HANDLE* handle)
{
    if (buffer == nullptr || bytesRead == nullptr || !validHandle(handle)) {
        return FSW_E_INVALID;
    }
    if (size == 0) {
        *bytesRead = 0;
        return FSW_OK;
    }
    uint32_t flag;
    callPre(FSW_HOOK_READ, &flag, buffer, size, handle);
    FILE* f = streamOf(handle);
    size_t n = std::fread(buffer, 1, size, f);
    uint32_t result;
    if (n == size) {
        *bytesRead = size;
        result = FSW_OK;
    } else if (std::ferror(f)) {
        result = failCode(errno);
        // The error mark of a stream stays until cleared; left set, it would make a later plain
        // end of file look like a read error.
        std::clearerr(f);
    } else {
        *bytesRead = static_cast<uint32_t>(n);
        result = FSW_EOF;
    }
    callPost(FSW_HOOK_READ, flag, buffer, size, handle);
    return result;
}

// Success means that stdio accepted the bytes, which may still sit in its buffer; fsw_flush or
// fsw_close pushes them on and can still fail. *bytesWritten is set only on success.
uint32_t fsw_write(const void* buffer, uint32_t* bytesWritten, uint32_t size, FSW_HANDLE* handle)
{
    if (buffer == nullptr || bytesWritten == nullptr || !validHandle(handle)) {
        return FSW_E_INVALID;
    }
    if (size == 0) {
        *bytesWritten = 0;
        return FSW_OK;
    }
    uint32_t flag;
    callPre(FSW_HOOK_WRITE, &flag, buffer, size, handle);
    size_t n = std::fwrite(buffer, 1, size, streamOf(handle));
    uint32_t result = FSW_OK;
    if (n == size) {
        *bytesWritten = size;
    } else {
        result = failCode(errno);
    }
    callPost(FSW_HOOK_WRITE, flag, const_cast<void*>(buffer), size, handle);
    return result;
}

uint32_t fsw_seek(int32_t offset, uint32_t origin, FSW_HANDLE* handle)
{
    if (!validHandle(handle) || origin > 2) {
        return FSW_E_INVALID;
    }
    // Maps origin 0, 1 and 2 to start, current position and end; the check above keeps the index
    // inside the table.
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    uint32_t flag;
    callPre(FSW_HOOK_SEEK, &flag, offset, origin, handle);
    uint32_t result = std::fseek(streamOf(handle), offset, whence[origin]) == 0 ? FSW_OK : failCode(errno);
    callPost(FSW_HOOK_SEEK, flag, handle, offset, origin);
    return result;
}

uint32_t fsw_tell(uint32_t* position, FSW_HANDLE* handle)
{
    if (position == nullptr || !validHandle(handle)) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    callPre(FSW_HOOK_TELL, &flag, position, handle);
    long pos = std::ftell(streamOf(handle));
    uint32_t result = FSW_OK;
    if (pos < 0) {
        *position = 0;
        result = failCode(errno);
    } else {
        *position = static_cast<uint32_t>(pos);
    }
    callPost(FSW_HOOK_TELL, flag, position, handle);
    return result;
}

uint32_t fsw_flush(FSW_HANDLE* handle)
{
    if (!validHandle(handle)) {
        return FSW_E_INVALID;
    }
    return std::fflush(streamOf(handle)) == 0 ? FSW_OK : failCode(errno);
}

// Syncs what has already reached the descriptor. Bytes still in the stdio buffer are not included,
// so call fsw_flush first.
uint32_t fsw_fsync(FSW_HANDLE* handle)
{
    if (!validHandle(handle)) {
        return FSW_E_INVALID;
    }
    return fsync(fileno(streamOf(handle))) == 0 ? FSW_OK : failCode(errno);
}

uint32_t fsw_sync()
{
    sync();
    return FSW_OK;
}

uint32_t fsw_getSize(uint32_t* size, const char* path)
{
    if (size == nullptr || path == nullptr) {
        return FSW_E_INVALID;
    }
    *size = 0;
    uint32_t flag;
    callPre(FSW_HOOK_GETSIZE, &flag, size, path);
    struct stat st;
    uint32_t result = FSW_OK;
    if (stat(path, &st) != 0) {
        result = failCode(errno);
    } else {
        *size = static_cast<uint32_t>(st.st_size);
    }
    callPost(FSW_HOOK_GETSIZE, flag, size, path);
    return result;
}

// The record is in UTC, whereas fsw_setTimeStamp takes a local date, so convert before handing one
// to the other.
uint32_t fsw_getTimeStamp(FswDateTime* modified, const char* path)
{
    if (modified == nullptr || path == nullptr) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    callPre(FSW_HOOK_GETTIMESTAMP, &flag, modified, path);
    struct stat st;
    uint32_t result = stat(path, &st) != 0 ? failCode(errno) : toUtcRecord(st.st_mtime, modified);
    callPost(FSW_HOOK_GETTIMESTAMP, flag, modified, path);
    return result;
}

uint32_t fsw_setTimeStamp(const FswDateTime* local, const char* path)
{
    if (local == nullptr || path == nullptr) {
        return FSW_E_INVALID;
    }
    if (!recordInRange(*local)) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    callPre(FSW_HOOK_SETTIMESTAMP, &flag, local, path);
    time_t t;
    uint32_t result = fromLocalRecord(local, &t);
    if (result == FSW_OK) {
        result = setTimes(path, t, t);
    }
    callPost(FSW_HOOK_SETTIMESTAMP, flag, const_cast<FswDateTime*>(local), path);
    return result;
}

uint32_t fsw_getDateTime(FswDateTime* changed, FswDateTime* accessed, FswDateTime* modified,
                         const char* path)
{
    if (path == nullptr) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    callPre(FSW_HOOK_GETDATETIME, &flag, changed, accessed, modified, path);
    struct stat st;
    uint32_t result;
    if (stat(path, &st) != 0) {
        result = failCode(errno);
    } else {
        // Stops at the first time that fails to convert; records after that one are not written.
        result = toUtcRecord(st.st_ctime, changed);
        if (result == FSW_OK) {
            result = toUtcRecord(st.st_atime, accessed);
        }
        if (result == FSW_OK) {
            result = toUtcRecord(st.st_mtime, modified);
        }
    }
    callPost(FSW_HOOK_GETDATETIME, flag, changed, accessed, modified, path);
    return result;
}

// The created date is range-checked and shown to the hooks but sets nothing, since utimes takes
// only the access and modification times. All three dates are checked before the pre-hook, so a
// bad one changes nothing.
uint32_t fsw_setDateTime(const FswDateTime* created, const FswDateTime* accessed,
                         const FswDateTime* modified, const char* path)
{
    if (path == nullptr) {
        return FSW_E_INVALID;
    }
    for (const FswDateTime* d : {created, accessed, modified}) {
        if (d != nullptr && !recordInRange(*d)) {
            return FSW_E_INVALID;
        }
    }
    uint32_t flag;
    callPre(FSW_HOOK_SETDATETIME, &flag, created, accessed, modified, path);
    time_t a;
    time_t m;
    uint32_t result = fromLocalRecord(accessed, &a);
    if (result == FSW_OK) {
        result = fromLocalRecord(modified, &m);
    }
    if (result == FSW_OK) {
        result = setTimes(path, a, m);
    }
    callPost(FSW_HOOK_SETDATETIME, flag, const_cast<FswDateTime*>(created), accessed, modified, path);
    return result;
}

// Describes the target when path is a link, because stat follows it. A regular file with mode 0644
// gives 0x16440001: FILE, NOBODY_X since no x bit is set, read and write for the owner, and read
// for group and others. READONLY means that nobody at all has a write bit.
uint32_t fsw_getAttribute(uint32_t* attribute, const char* path)
{
    if (attribute == nullptr || path == nullptr) {
        return FSW_E_INVALID;
    }
    *attribute = 0;
    uint32_t flag;
    callPre(FSW_HOOK_GETATTRIBUTE, &flag, attribute, path);
    struct stat st;
    uint32_t result = FSW_OK;
    if (stat(path, &st) != 0) {
        result = failCode(errno);
    } else {
        const mode_t m = st.st_mode;
        uint32_t a = 0;
        if (S_ISREG(m)) a |= FSW_ATTR_FILE;
        if (S_ISDIR(m)) a |= FSW_ATTR_DIRECTORY;
        if ((m & 0222) == 0) a |= FSW_ATTR_READONLY | FSW_ATTR_NOBODY_W;
        if ((m & 0111) != 0) {
            a |= FSW_ATTR_EXECUTABLE;
        } else {
            a |= FSW_ATTR_NOBODY_X;
        }
        if (m & S_IXOTH) a |= FSW_ATTR_OTHERS_X;
        if (m & S_IWOTH) a |= FSW_ATTR_OTHERS_W;
        if (m & S_IROTH) a |= FSW_ATTR_OTHERS_R;
        if (m & S_IXGRP) a |= FSW_ATTR_GROUP_X;
        if (m & S_IWGRP) a |= FSW_ATTR_GROUP_W;
        if (m & S_IRGRP) a |= FSW_ATTR_GROUP_R;
        if (m & S_IXUSR) a |= FSW_ATTR_OWNER_X;
        if (m & S_IWUSR) a |= FSW_ATTR_OWNER_W;
        if (m & S_IRUSR) a |= FSW_ATTR_OWNER_R;
        *attribute = a;
    }
    callPost(FSW_HOOK_GETATTRIBUTE, flag, attribute, path);
    return result;
}

uint32_t fsw_setAttribute(uint32_t attribute, const char* path)
{
    if (path == nullptr) {
        return FSW_E_INVALID;
    }
    mode_t mode;
    // Without any of the nine permission bits the mode comes from the kind alone: 0755 for an
    // executable or a directory, else 0644, less the write bits for READONLY. FILE | READONLY thus
    // gives 0444.
    if ((attribute & FSW_ATTR_PERMISSIONS) == 0) {
        mode = (attribute & (FSW_ATTR_EXECUTABLE | FSW_ATTR_DIRECTORY)) ? 0755 : 0644;
        if (attribute & FSW_ATTR_READONLY) {
            mode &= ~static_cast<mode_t>(0222);
        }
    } else {
        mode = 0;
        if (attribute & FSW_ATTR_OWNER_R) mode |= S_IRUSR;
        if (attribute & FSW_ATTR_OWNER_W) mode |= S_IWUSR;
        if (attribute & FSW_ATTR_OWNER_X) mode |= S_IXUSR;
        if (attribute & FSW_ATTR_GROUP_R) mode |= S_IRGRP;
        if (attribute & FSW_ATTR_GROUP_W) mode |= S_IWGRP;
        if (attribute & FSW_ATTR_GROUP_X) mode |= S_IXGRP;
        if (attribute & FSW_ATTR_OTHERS_R) mode |= S_IROTH;
        if (attribute & FSW_ATTR_OTHERS_W) mode |= S_IWOTH;
        if (attribute & FSW_ATTR_DIRECTORY) {
            mode |= 0111;
        } else if (attribute & FSW_ATTR_OTHERS_X) {
            mode |= S_IXOTH;
        }
        if (attribute & FSW_ATTR_READONLY) {
            mode &= ~static_cast<mode_t>(0222);
        } else if (attribute & FSW_ATTR_NOBODY_W) {
            mode |= 0222;
        }
        // EXECUTABLE has the last word on the x bits: without it, those gathered above are
        // cleared. The 0x16440001 that fsw_getAttribute gives for mode 0644 comes back here as
        // 0644.
        if ((attribute & FSW_ATTR_EXECUTABLE) == 0) {
            mode &= ~static_cast<mode_t>(0111);
        } else if (attribute & FSW_ATTR_NOBODY_X) {
            mode |= 0111;
        }
    }
    uint32_t flag;
    callPre(FSW_HOOK_SETATTRIBUTE, &flag, attribute, path);
    uint32_t result = chmod(path, mode) == 0 ? FSW_OK : failCode(errno);
    callPost(FSW_HOOK_SETATTRIBUTE, flag, const_cast<char*>(path), attribute);
    return result;
}

// Append mode creates a missing file but leaves the content of an existing one alone. The call
// shows up to hooks as an open for writing followed by a close, and the open pre-hook can veto it
// just as in fsw_open.
uint32_t fsw_makeFile(const char* path)
{
    if (path == nullptr) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    uint32_t pre = callPre(FSW_HOOK_OPEN, &flag, path, 1u, static_cast<void*>(nullptr));
    if (isFailure(pre)) {
        return pre;
    }
    FILE* f = std::fopen(path, "ab");
    FSW_HANDLE h = f != nullptr ? static_cast<FSW_HANDLE>(reinterpret_cast<uintptr_t>(f)) : FSW_INVALID_HANDLE;
    uint32_t opened = f != nullptr ? FSW_OK : failCode(errno);
    callPost(FSW_HOOK_OPEN, flag, f != nullptr ? static_cast<void*>(&h) : nullptr, path, 1u);
    if (f == nullptr) {
        return opened;
    }
    return fsw_close(&h);
}

uint32_t fsw_removeFile(const char* path)
{
    if (path == nullptr) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    callPre(FSW_HOOK_REMOVEFILE, &flag, path);
    // On POSIX, remove also deletes an empty directory, and for a symbolic link it takes away the
    // link, not its target.
    uint32_t result = std::remove(path) == 0 ? FSW_OK : failCode(errno);
    callPost(FSW_HOOK_REMOVEFILE, flag, const_cast<char*>(path));
    return result;
}

uint32_t fsw_rename(const char* oldPath, const char* newPath)
{
    if (oldPath == nullptr || newPath == nullptr) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    callPre(FSW_HOOK_RENAME, &flag, oldPath, newPath);
    // An existing file at newPath is replaced in one step. rename does not work across file
    // systems; the EXDEV it gives then is reported as FSW_E_OTHER.
    uint32_t result = std::rename(oldPath, newPath) == 0 ? FSW_OK : failCode(errno);
    callPost(FSW_HOOK_RENAME, flag, const_cast<char*>(oldPath), newPath);
    return result;
}

uint32_t fsw_copy(const char* source, const char* destination)
{
    if (source == nullptr || destination == nullptr) {
        return FSW_E_INVALID;
    }
    // Opening the destination truncates it: copying a file onto itself would empty it.
    struct stat ss;
    struct stat ds;
    // Device and inode together identify a file, so this also catches the same file reached
    // through a hard link, a symbolic link or another spelling of the path. It returns before any
    // hook runs. A destination that does not exist yet fails stat and passes.
    if (stat(source, &ss) == 0 && stat(destination, &ds) == 0 && ss.st_dev == ds.st_dev &&
        ss.st_ino == ds.st_ino) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    callPre(FSW_HOOK_COPY, &flag, source, destination);
    uint32_t result = FSW_OK;
    // The source is opened first, so a missing source leaves an existing destination untouched.
    // Any open failure, whatever its errno, is reported as FSW_E_NOT_FOUND.
    FILE* in = std::fopen(source, "rb");
    FILE* out = nullptr;
    if (in == nullptr) {
        result = FSW_E_NOT_FOUND;
    } else if ((out = std::fopen(destination, "wb")) == nullptr) {
        result = FSW_E_NOT_FOUND;
    } else {
        unsigned char chunk[kCopyChunk];
        for (;;) {
            size_t n = std::fread(chunk, 1, sizeof chunk, in);
            if (n == 0) {
                if (std::ferror(in)) {
                    result = FSW_E_OTHER;
                }
                break;
            }
            // Any short write means the copy is incomplete.
            if (std::fwrite(chunk, 1, n, out) != n) {
                result = failCode(errno);
                break;
            }
        }
        // A full disk or an exhausted quota often shows only when the buffer is written out.
        if (std::fflush(out) != 0 && result == FSW_OK) {
            result = failCode(errno);
        }
    }
    // fclose comes before the test of result, so the stream is closed after an earlier failure
    // too, while the first error code is kept.
    if (out != nullptr && std::fclose(out) != 0 && result == FSW_OK) {
        result = failCode(errno);
    }
    if (in != nullptr) {
        std::fclose(in);
    }
    callPost(FSW_HOOK_COPY, flag, const_cast<char*>(source), destination);
    return result;
}

uint32_t fsw_makeDir(const char* path)
{
    if (path == nullptr) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    callPre(FSW_HOOK_MAKEDIR, &flag, path);
    uint32_t length = 0;
    rlib_strnlen(path, 0xFFFFFFFFu, &length);
    uint32_t result = FSW_OK;
    // The prefix buffer holds the path and its NUL, so 1023 characters is the most.
    if (length >= kMakeDirPrefixSize) {
        rlib_cfg_dbgbrk(__FILE__, kLineMakeDirTooLong);
        result = FSW_E_DIR_OP;
    } else {
        char prefix[kMakeDirPrefixSize];
        // Makes the parents one by one: "a/b/c" makes "a", then "a/b", and the full path follows
        // after the loop. Starting at 1 skips a leading slash, which would give an empty prefix. A
        // parent that exists is accepted whatever it is; if it is a plain file, the next mkdir
        // fails.
        for (uint32_t i = 1; i < length && result == FSW_OK; ++i) {
            if (path[i] == '/' || path[i] == '\\') {
                std::memcpy(prefix, path, i);
                prefix[i] = '\0';
                if (mkdir(prefix, 0775) != 0 && errno != EEXIST) {
                    result = FSW_E_DIR_OP;
                }
            }
        }
        if (result == FSW_OK && mkdir(path, 0775) != 0) {
            // An existing directory is success; an existing file of that name is not.
            struct stat st;
            // errno has to be read before stat runs, since stat may overwrite it; the order of the
            // tests ensures that.
            if (errno != EEXIST || stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) {
                result = FSW_E_DIR_OP;
            }
        }
    }
    callPost(FSW_HOOK_MAKEDIR, flag, const_cast<char*>(path));
    return result;
}

uint32_t fsw_copyDir(const char* source, const char* destination)
{
    if (source == nullptr || destination == nullptr) {
        return FSW_E_INVALID;
    }
    // A destination inside the source would be copied into itself without end.
    if (isInsideOrSame(comparablePath(destination), comparablePath(source))) {
        return FSW_E_DIR_OP;
    }
    uint32_t flag;
    callPre(FSW_HOOK_COPYDIR, &flag, source, destination);
    uint32_t result = copyDirTree(source, destination);
    callPost(FSW_HOOK_COPYDIR, flag, const_cast<char*>(source), destination);
    return result;
}

// Without withContents only an empty directory can go. With it, a link is unlinked and anything
// else goes to removeTree, which reports a path it cannot open as a directory, such as a missing
// one or a plain file, as FSW_E_NOT_FOUND.
uint32_t fsw_removeDir(const char* path, int withContents)
{
    if (path == nullptr) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    callPre(FSW_HOOK_REMOVEDIR, &flag, path, withContents);
    uint32_t result;
    struct stat st;
    if (!withContents) {
        result = rmdir(path) == 0 ? FSW_OK : failCode(errno);
    } else if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        // The tree named by a link is not ours to delete: only the link goes.
        result = unlink(path) == 0 ? FSW_OK : FSW_E_DIR_OP;
    } else {
        result = removeTree(path);
    }
    callPost(FSW_HOOK_REMOVEDIR, flag, const_cast<char*>(path), withContents);
    return result;
}

// On success the caller owns the block and must hand it to fsw_closeDir. On failure it is freed
// here and *dir stays null. Unlike openDirNoFollow, this follows a link at path.
uint32_t fsw_openDir(FSW_DIR_HANDLE* dir, const char* path)
{
    if (dir == nullptr || path == nullptr) {
        return FSW_E_INVALID;
    }
    *dir = nullptr;
    uint32_t flag;
    callPre(FSW_HOOK_OPENDIR, &flag, dir, path);
    uint32_t result = FSW_OK;
    auto* holder = static_cast<FswDirHolder*>(std::malloc(sizeof(FswDirHolder)));
    if (holder == nullptr) {
        result = FSW_E_NO_MEMORY;
    } else if ((holder->dir = opendir(path)) == nullptr) {
        result = failCode(errno);
        std::free(holder);
    } else {
        *dir = holder;
    }
    callPost(FSW_HOOK_OPENDIR, flag, dir, path);
    return result;
}

// Gives a fixed buffer size that suits any entry, without looking at the next one, so it does not
// move the stream.
uint32_t fsw_readDirSize(FSW_DIR_HANDLE dir, uint32_t* size)
{
    if (size == nullptr) {
        return FSW_E_INVALID;
    }
    if (dir == nullptr || dir->dir == nullptr) {
        return FSW_E_WRONG_KIND;
    }
    *size = kDirEntrySize;
    return FSW_OK;
}

uint32_t fsw_readDir(FSW_DIR_HANDLE dir, char* name, uint32_t nameSize, void* hookArg)
{
    if (name == nullptr) {
        return FSW_E_INVALID;
    }
    if (dir == nullptr || dir->dir == nullptr) {
        return FSW_E_WRONG_KIND;
    }
    if (nameSize == 0) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    callPre(FSW_HOOK_READDIR, &flag, dir, name, nameSize, hookArg);
    uint32_t result = FSW_OK;
    // readdir returns null both at the end and on an error, and leaves errno alone at the end. It
    // is cleared after the pre-hook because a hook may have changed it.
    errno = 0;
    if (!readNextName(dir->dir, name, nameSize)) {
        result = errno != 0 ? failCode(errno) : FSW_E_NOT_FOUND;
    }
    callPost(FSW_HOOK_READDIR, flag, dir, name, nameSize);
    return result;
}

uint32_t fsw_closeDir(FSW_DIR_HANDLE dir)
{
    if (dir == nullptr || dir->dir == nullptr) {
        return FSW_E_WRONG_KIND;
    }
    uint32_t flag;
    callPre(FSW_HOOK_CLOSEDIR, &flag, dir);
    uint32_t result = closedir(dir->dir) == 0 ? FSW_OK : failCode(errno);
    // The holder is freed even if closedir fails, so dir must not be used again whatever the
    // result. That is also why the post-hook gets null instead of the handle.
    std::free(dir);
    callPost(FSW_HOOK_CLOSEDIR, flag, static_cast<void*>(nullptr));
    return result;
}

// Opens the directory and returns its first entry in the same call. "." and ".." are not filtered
// out, so callers must expect them. On success the search has to be ended with fsw_closeFindEntry;
// on failure the stream is already closed and *search is null.
uint32_t fsw_findFirst(FSW_FIND_HANDLE* search, char* name, uint32_t nameSize, const char* path)
{
    if (search == nullptr || name == nullptr || path == nullptr || nameSize == 0) {
        return FSW_E_INVALID;
    }
    *search = nullptr;
    uint32_t flag;
    callPre(FSW_HOOK_FINDFIRST, &flag, search, name, nameSize, path);
    uint32_t result = FSW_OK;
    DIR* d = opendir(path);
    if (d == nullptr) {
        result = FSW_E_GENERAL;
    } else if (!readNextName(d, name, nameSize)) {
        closedir(d);
        result = FSW_E_GENERAL;
    } else {
        *search = d;
    }
    callPost(FSW_HOOK_FINDFIRST, flag, search, name, nameSize, path);
    return result;
}

uint32_t fsw_findNext(FSW_FIND_HANDLE* search, char* name, uint32_t nameSize)
{
    if (search == nullptr || *search == nullptr || name == nullptr || nameSize == 0) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    callPre(FSW_HOOK_FINDNEXT, &flag, search, name, nameSize);
    // The end of the directory and a read error both come back as FSW_E_GENERAL. The stream stays
    // open either way, so fsw_closeFindEntry is still due.
    uint32_t result = readNextName(static_cast<DIR*>(*search), name, nameSize) ? FSW_OK : FSW_E_GENERAL;
    callPost(FSW_HOOK_FINDNEXT, flag, search, name, nameSize);
    return result;
}

uint32_t fsw_closeFindEntry(FSW_FIND_HANDLE* search)
{
    if (search == nullptr || *search == nullptr) {
        return FSW_E_INVALID;
    }
    uint32_t flag;
    callPre(FSW_HOOK_CLOSEFINDENTRY, &flag, search);
    uint32_t result = FSW_OK;
    // Clearing the handle after a successful close makes a second call return FSW_E_INVALID
    // instead of closing the stream twice.
    if (closedir(static_cast<DIR*>(*search)) == 0) {
        *search = nullptr;
    } else {
        result = failCode(errno);
    }
    callPost(FSW_HOOK_CLOSEFINDENTRY, flag, search);
    return result;
}

// Only the hooks run; no drive is formatted and the result is a failure even if the hooks succeed.
uint32_t fsw_format(uint32_t drive, void* hookArg1, void* hookArg2)
{
    uint32_t flag;
    callPre(FSW_HOOK_FORMAT, &flag, drive, hookArg1, hookArg2);
    callPost(FSW_HOOK_FORMAT, flag, hookArg1, drive, hookArg2);
    return FSW_E_OTHER;
}

uint32_t fsw_setSemId(uint32_t) { return FSW_E_NOT_SUPPORTED; }

// Copies all FSW_HOOK_COUNT entries, so the table must have 65 slots, and it may go away
// afterwards. A null slot is allowed and is skipped; a null pre-hook also silences its post-hook,
// since nothing sets the flag. The copy takes no lock, so install hooks before other threads use
// the wrapper.
uint32_t fsw_setCallback(const FswHook* table)
{
    if (table == nullptr) {
        return FSW_E_INVALID;
    }
    for (int i = 0; i < FSW_HOOK_COUNT; ++i) {
        hooks().entries[i] = table[i];
    }
    return FSW_OK;
}

/*
 * Carries one open file along one of two paths: a Create handle gathers bytes in m_pending and
 * hands them to a SafeSaveFile that is committed by close(), while the other modes go straight to
 * the fsw_ wrapper. At most one of m_save and m_handle is set, and that decides the path.
 * flushPending() has to run before commit() and before a large direct write, or bytes would be
 * lost or land out of order. position() answers from m_written, the tracked m_position or the
 * wrapper. The static routines work on paths alone and share no state.
 */
#include "data/FileAccessor.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "data/FileFailure.h"
#include "platform/fs/SafeSave.h"
#include "platform/os/oswrap.h"

namespace FILECACHE {
namespace {

// Indexed by OpenMode, so the order must follow the enum: mode 3, ExistingReadOnly, picks the last
// entry, 17. open() bounds the mode before it looks here.
constexpr uint32_t kOpenFlags[] = {
    FSW_ACCESS_CREATE | FSW_ACCESS_WRITE | FSW_ACCESS_READ,     // 67
    FSW_ACCESS_APPEND | FSW_ACCESS_WRITE | FSW_ACCESS_READ,     // 35
    FSW_ACCESS_EXISTING | FSW_ACCESS_WRITE | FSW_ACCESS_READ,   // 19
    FSW_ACCESS_EXISTING | FSW_ACCESS_READ,                      // 17
};

// Small writes (headers, padding, inflated pieces) are gathered before they reach the disk.
constexpr size_t kPendingLimit = 64 * 1024;

// The wrapper addresses offsets as signed 32-bit values.
constexpr int64_t kMaxOffset = std::numeric_limits<int32_t>::max();

MBDFResult saveFailure(const SafeSave::Result& r)
{
    // An errorCode of 0 becomes EIO, so a failed save is never noted as "no error".
    FileFailureNote::noteErrno(r.errorCode != 0 ? r.errorCode : EIO);
    const uint32_t code = fsw_mapErrno(r.errorCode != 0 ? r.errorCode : EIO);
    // Should the mapped code not count as a failure, FSW_E_IO takes its place.
    return failed(code) ? code : FSW_E_IO;
}

void normalise(FileAccessor::DateTime& d)
{
    // Each field is judged alone and falls back to its own default: a zeroed stamp becomes
    // 2000-01-01 00:00:00, while a good hour beside a bad month is kept.
    if (d.year < 2000 || d.year > 3000) d.year = 2000;
    if (d.month < 1 || d.month > 12) d.month = 1;
    if (d.day < 1 || d.day > 31) d.day = 1;
    if (d.hour > 23) d.hour = 0;
    if (d.minute > 59) d.minute = 0;
    // 60 and 61 pass, which leaves room for leap seconds.
    if (d.second > 61) d.second = 0;
}

FswDateTime toFsw(const FileAccessor::DateTime& d)
{
    return FswDateTime{d.year, d.month, d.day, d.hour, d.minute, d.second};
}

FileAccessor::DateTime fromFsw(const FswDateTime& d)
{
    FileAccessor::DateTime out;
    out.year = d.year;
    out.month = d.month;
    out.day = d.day;
    out.hour = d.hour;
    out.minute = d.minute;
    out.second = d.second;
    return out;
}

bool attributeBit(const char* path, uint32_t bit)
{
    if (path == nullptr) {
        return true;
    }
    uint32_t a = 0;
    return !failed(fsw_getAttribute(&a, path)) && (a & bit) != 0;
}

}  // namespace

FileAccessor::FileAccessor() = default;

FileAccessor::~FileAccessor()
{
    cancel();
}

MBDFResult FileAccessor::open(const char* path, uint32_t mode)
{
    // Checked before the members are reset, so a refused second open leaves the running file's
    // m_length and m_written alone.
    if (isOpened()) {
        return MBDF_E_FORMAT;
    }
    if (path == nullptr || mode > ExistingReadOnly) {
        return MBDF_E_HANDLE_ARG;
    }
    m_length = 0;
    m_written = 0;
    if (mode == Create) {
        std::unique_ptr<SafeSave::SafeSaveFile> save(new (std::nothrow) SafeSave::SafeSaveFile);
        if (save == nullptr) {
            return FSW_E_NO_MEMORY;
        }
        // The save stays local until its own open succeeds; after a failure m_save is still null
        // and isOpened() stays false.
        const SafeSave::Result r = save->open(path);
        if (!r) {
            return saveFailure(r);
        }
        m_save = std::move(save);
        return MBDF_OK;
    }
    struct stat st {};
    if (::stat(path, &st) == 0) {
        // Only a regular file: a FIFO would block the open, a device would never end.
        if (!S_ISREG(st.st_mode)) {
            return FSW_E_WRONG_KIND;
        }
        m_length = uint64_t(st.st_size);
    } else if (mode != AppendReadWrite) {
        FileFailureNote::noteErrno(errno);
        return fsw_mapErrno(errno);
    }
    // AppendReadWrite gets here even when stat() failed, since a missing file is to be created;
    // m_length is then 0.
    const uint32_t r = fsw_open(&m_handle, path, kOpenFlags[mode], nullptr);
    if (failed(r)) {
        FileFailureNote::noteErrno(errno);
        // Set by hand so that isOpened() is false after a failed open, whatever the wrapper left
        // in the handle.
        m_handle = FSW_INVALID_HANDLE;
        m_length = 0;
    }
    // write() does not advance m_position, so only read-only handles can trust it; the others ask
    // the wrapper.
    m_tracked = !failed(r) && mode == ExistingReadOnly;
    m_position = 0;
    return r;
}

MBDFResult FileAccessor::flushPending()
{
    if (m_pending.empty()) {
        return MBDF_OK;
    }
    const SafeSave::Result r = m_save->write(m_pending.data(), m_pending.size());
    // Cleared on failure too, so a later flush does not send the same bytes twice.
    m_pending.clear();
    return r ? MBDF_OK : saveFailure(r);
}

MBDFResult FileAccessor::close()
{
    if (m_save != nullptr) {
        MBDFResult r = flushPending();
        if (!failed(r)) {
            const SafeSave::Result c = m_save->commit();
            if (!c) {
                r = saveFailure(c);
            }
        }
        // Runs after success and failure alike: it drops the save object, so the handle counts as
        // closed and can be opened again.
        cancel();
        return r;
    }
    if (m_handle == FSW_INVALID_HANDLE) {
        return MBDF_E_FORMAT;
    }
    const uint32_t r = fsw_close(&m_handle);
    // A failed close keeps the handle, so isOpened() stays true and cancel() can still let go of
    // it.
    if (!failed(r)) {
        m_handle = FSW_INVALID_HANDLE;
        m_length = 0;
    }
    return r;
}

// May be called on a closed handle, which the destructor and close() rely on.
void FileAccessor::cancel()
{
    if (m_save != nullptr) {
        m_save->cancel();
        m_save.reset();
        m_pending.clear();
        // clear() alone keeps the capacity; this asks for the memory back.
        m_pending.shrink_to_fit();
        m_written = 0;
    }
    if (m_handle != FSW_INVALID_HANDLE) {
        (void)fsw_close(&m_handle);
        m_handle = FSW_INVALID_HANDLE;
    }
    m_length = 0;
}

MBDFResult FileAccessor::read(void* buffer, uint32_t size, uint32_t& count)
{
    count = 0;
    if (m_save != nullptr) {
        return FSW_E_NOT_SUPPORTED;
    }
    if (m_handle == FSW_INVALID_HANDLE) {
        return MBDF_E_FORMAT;
    }
    const uint32_t r = fsw_read(buffer, &count, size, &m_handle);
    if (failed(r)) {
        m_tracked = false;  // where a failed read leaves the stream is not known
    } else {
        // Moves by count, not size, because a read at the end of the file may come up short.
        m_position += count;
    }
    return r;
}

MBDFResult FileAccessor::write(const void* buffer, uint32_t size, uint32_t& count)
{
    count = 0;
    if (m_save != nullptr) {
        if (buffer == nullptr) {
            return FSW_E_INVALID;
        }
        // With 60000 bytes pending and 10000 new ones the sum, 70000, passes 65536: the 60000 go
        // out first and the 10000 start a new batch.
        if (m_pending.size() + size > kPendingLimit) {
            const MBDFResult r = flushPending();
            if (failed(r)) {
                return r;
            }
        }
        // m_pending is empty by now, since a size this large on top of pending bytes passes the
        // limit above. The direct write therefore keeps the bytes in order.
        if (size >= kPendingLimit) {
            const SafeSave::Result r = m_save->write(buffer, size);
            if (!r) {
                return saveFailure(r);
            }
        } else {
            const auto* b = static_cast<const uint8_t*>(buffer);
            m_pending.insert(m_pending.end(), b, b + size);
        }
        // Counts buffered bytes as well, so position() is right before they are flushed. A
        // successful return means accepted, not saved: the failure may only show in a later
        // write() or in close().
        m_written += size;
        count = size;
        return MBDF_OK;
    }
    if (m_handle == FSW_INVALID_HANDLE) {
        return MBDF_E_FORMAT;
    }
    return fsw_write(buffer, &count, size, &m_handle);
}

MBDFResult FileAccessor::seek(uint32_t origin, int64_t offset)
{
    if (!isOpened()) {
        return MBDF_E_FORMAT;
    }
    if (origin > End) {
        return MBDF_E_HANDLE_ARG;
    }
    if (m_save != nullptr) {
        // A new file is written front to back; only "stay where you are" is possible.
        const int64_t target = origin == Current ? int64_t(m_written) + offset
                               : origin == Begin ? offset
                                                 : int64_t(m_written) + offset;
        // Current and End both mean m_written here. After 100 bytes, Begin with 100 or End with 0
        // succeeds, and Begin with 40 is refused.
        return target == int64_t(m_written) ? MBDF_OK : FSW_E_NOT_SUPPORTED;
    }
    // Bounding both signs keeps the int32_t cast below exact and the sum with the base from
    // overflowing.
    if (offset > kMaxOffset || offset < -kMaxOffset) {
        return MBDF_E_HANDLE_ARG;
    }
    const int64_t base = origin == Begin ? 0 : origin == Current ? int64_t(position()) : int64_t(m_length);
    const int64_t target = base + offset;
    // For End the base is the length at opening, which writes may have outgrown, so that target is
    // left for the wrapper to judge.
    if (origin != End && (target < 0 || target > kMaxOffset)) {
        return MBDF_E_HANDLE_ARG;
    }
    const uint32_t r = fsw_seek(int32_t(offset), origin, &m_handle);
    // Once tracking is off it stays off until the next open, and position() asks the wrapper from
    // then on.
    if (failed(r) || target < 0 || origin == End) {
        m_tracked = false;
    } else {
        m_position = uint64_t(target);
    }
    return r;
}

uint64_t FileAccessor::position() const
{
    if (m_save != nullptr) {
        return m_written;
    }
    if (m_handle == FSW_INVALID_HANDLE) {
        return 0;
    }
    if (m_tracked) {
        return m_position;
    }
    uint32_t p = 0;
    // The method is const while fsw_tell takes a pointer to a changeable handle, so it gets a
    // copy.
    FSW_HANDLE h = m_handle;
    return failed(fsw_tell(&p, &h)) ? 0 : p;
}

uint32_t FileAccessor::tell() const
{
    const uint64_t p = position();
    // A position past 32 bits gives 0, the same answer as the start of the file; position() tells
    // them apart.
    return p > 0xFFFFFFFFu ? 0 : uint32_t(p);
}

bool FileAccessor::isExist(const char* path)
{
    uint32_t a = 0;
    return path != nullptr && !failed(fsw_getAttribute(&a, path));
}

uint32_t FileAccessor::size(const char* path)
{
    uint32_t s = 0;
    // 0 stands for a null path, a failed lookup and an empty file alike; size64() separates them.
    return path != nullptr && !failed(fsw_getSize(&s, path)) ? s : 0;
}

bool FileAccessor::size64(const char* path, uint64_t& bytes)
{
    bytes = 0;
    struct stat st {};
    if (path == nullptr || ::stat(path, &st) != 0) {
        return false;
    }
    bytes = uint64_t(st.st_size);
    return true;
}

bool FileAccessor::isDir(const char* path) { return attributeBit(path, FSW_ATTR_DIRECTORY); }
bool FileAccessor::isReadOnly(const char* path) { return attributeBit(path, FSW_ATTR_READONLY); }
bool FileAccessor::isHidden(const char* path) { return attributeBit(path, FSW_ATTR_HIDDEN); }
bool FileAccessor::isExecutable(const char* path) { return attributeBit(path, FSW_ATTR_EXECUTABLE); }

MBDFResult FileAccessor::getAttribute(const char* path, bool& readOnly, bool& hidden, bool& executable,
                                      bool& isDirectory)
{
    readOnly = hidden = executable = isDirectory = false;
    if (path == nullptr) {
        return MBDF_E_HANDLE_ARG;
    }
    uint32_t a = 0;
    const uint32_t r = fsw_getAttribute(&a, path);
    readOnly = (a & FSW_ATTR_READONLY) != 0;
    hidden = (a & FSW_ATTR_HIDDEN) != 0;
    executable = (a & FSW_ATTR_EXECUTABLE) != 0;
    isDirectory = (a & FSW_ATTR_DIRECTORY) != 0;
    return r;
}

MBDFResult FileAccessor::setAttribute(const char* path, bool readOnly, bool hidden, bool executable)
{
    if (path == nullptr) {
        return MBDF_E_HANDLE_ARG;
    }
    const uint32_t a = (readOnly ? FSW_ATTR_READONLY : 0u) | (hidden ? FSW_ATTR_HIDDEN : 0u) |
                       (executable ? FSW_ATTR_EXECUTABLE : 0u);
    return fsw_setAttribute(a, path);
}

MBDFResult FileAccessor::dateTime(const char* path, uint32_t type, DateTime& out, bool toLocal)
{
    if (path == nullptr || type > LastModification) {
        return MBDF_E_HANDLE_ARG;
    }
    FswDateTime stamps[3] {};
    const uint32_t r = fsw_getDateTime(&stamps[0], &stamps[1], &stamps[2], path);
    // The three slots are filled in the order of DateTimeType, so type is the index:
    // LastModification, 2, picks stamps[2].
    FswDateTime chosen = stamps[type];
    if (!failed(r) && toLocal) {
        FswDateTime local {};
        // When the conversion fails the stamp is given out unconverted.
        if (!failed(oswrap_UTCtoLocalTime(&local, &chosen))) {
            chosen = local;
        }
    }
    out = fromFsw(chosen);
    normalise(out);
    return r;
}

MBDFResult FileAccessor::setDateTime(const char* path, uint32_t type, const DateTime& value)
{
    if (path == nullptr || type > LastModification) {
        return MBDF_E_HANDLE_ARG;
    }
    // The wrapper sets access and modification together: keep the one not chosen.
    FswDateTime stamps[3] {};
    uint32_t r = fsw_getDateTime(&stamps[0], &stamps[1], &stamps[2], path);
    if (failed(r)) {
        return r;
    }
    // The stamps just read are turned to local time before they go back; one that cannot be
    // converted goes back as it was read.
    for (FswDateTime& s : stamps) {
        FswDateTime local {};
        if (!failed(oswrap_UTCtoLocalTime(&local, &s))) {
            s = local;
        }
    }
    DateTime v = value;
    // An out-of-range value is mended, not refused: month 13 is stored as month 1.
    normalise(v);
    stamps[type] = toFsw(v);
    return fsw_setDateTime(&stamps[0], &stamps[1], &stamps[2], path);
}

MBDFResult FileAccessor::rename(const char* from, const char* to) { return fsw_rename(from, to); }
MBDFResult FileAccessor::copy(const char* from, const char* to) { return fsw_copy(from, to); }

MBDFResult FileAccessor::remove(const char* path, bool recursive)
{
    uint32_t a = 0;
    // The path itself decides which removal runs; recursive matters for directories only.
    if (path != nullptr && !failed(fsw_getAttribute(&a, path)) && (a & FSW_ATTR_DIRECTORY) != 0) {
        return fsw_removeDir(path, recursive ? 1 : 0);
    }
    return fsw_removeFile(path);
}

MBDFResult FileAccessor::makeDir(const char* path) { return fsw_makeDir(path); }
MBDFResult FileAccessor::sync() { return fsw_sync(); }

bool FileAccessor::isFileNameValid(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    for (const char* p = name; *p != '\0'; ++p) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed, and UTF-8
        // names would fail the test for control characters.
        const auto c = static_cast<unsigned char>(*p);
        if (c < 32 || std::strchr("\"*:<>?|", c) != nullptr) {
            return false;
        }
    }
    return true;
}

}  // namespace FILECACHE

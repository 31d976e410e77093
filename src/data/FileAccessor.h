#pragma once
// The block data file library's one handle on the file system, over the platform's file
// wrapper. It keeps its arithmetic in 64 bits and refuses what the wrapper cannot address
// (offsets beyond 2 GiB) instead of passing a wrapped value down.
//
// Mode Create writes a whole new file through the safe save: the file at the path changes
// only when close() succeeds, and cancel() or destruction without close() leaves it as it
// was. Such a handle only appends: reads and seeks away from the current end are refused.
//
// One handle belongs to one thread; the static routines are reentrant.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/MBDFResult.h"
#include "platform/fs/fsw_api.h"

namespace SafeSave {
class SafeSaveFile;
}

namespace FILECACHE {

class FileAccessor {
public:
    enum OpenMode : uint32_t {
        Create = 0,            // a new file replacing the old one whole (safe save)
        AppendReadWrite = 1,   // created when missing
        ExistingReadWrite = 2,
        ExistingReadOnly = 3,
    };
    enum SeekOrigin : uint32_t { Begin = 0, Current = 1, End = 2 };
    enum DateTimeType : uint32_t { StatusChange = 0, LastAccess = 1, LastModification = 2 };
    struct DateTime {
        uint16_t year = 2000;
        uint8_t month = 1;
        uint8_t day = 1;
        uint8_t hour = 0;
        uint8_t minute = 0;
        uint8_t second = 0;
    };

    FileAccessor();
    virtual ~FileAccessor();
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // 0x80000003 when already open; 0x8000F000 for a null path or a mode above 3; otherwise
    // the wrapper's code. Read modes accept only a regular file, so a FIFO cannot block here.
    [[nodiscard]] MBDFResult open(const char* path, uint32_t mode);
    // In mode Create, puts the new file in place; a failure leaves the old file.
    [[nodiscard]] MBDFResult close();
    // Closes without putting a new file in place (mode Create); other modes just close.
    void cancel();

    // 0 when size bytes were read; FSW_EOF (1) with a short count at the end of the file.
    [[nodiscard]] MBDFResult read(void* buffer, uint32_t size, uint32_t& count);
    [[nodiscard]] MBDFResult write(const void* buffer, uint32_t size, uint32_t& count);
    [[nodiscard]] MBDFResult seek(uint32_t origin, int64_t offset);
    uint32_t tell() const;
    // The position in 64 bits; 0 when closed.
    uint64_t position() const;
    // Size of the file when it was opened in a read mode (0 in mode Create).
    uint64_t length() const { return m_length; }
    bool isOpened() const { return m_handle != FSW_INVALID_HANDLE || m_save != nullptr; }

    static bool isExist(const char* path);
    static uint32_t size(const char* path);
    // The size in 64 bits; false when the path cannot be looked at.
    static bool size64(const char* path, uint64_t& bytes);
    static bool isDir(const char* path);
    static bool isReadOnly(const char* path);
    static bool isHidden(const char* path);
    static bool isExecutable(const char* path);
    [[nodiscard]] static MBDFResult getAttribute(const char* path, bool& readOnly, bool& hidden,
                                                 bool& executable, bool& isDirectory);
    [[nodiscard]] static MBDFResult setAttribute(const char* path, bool readOnly, bool hidden, bool executable);
    [[nodiscard]] static MBDFResult dateTime(const char* path, uint32_t type, DateTime& out, bool toLocal);
    [[nodiscard]] static MBDFResult setDateTime(const char* path, uint32_t type, const DateTime& value);
    [[nodiscard]] static MBDFResult rename(const char* from, const char* to);
    [[nodiscard]] static MBDFResult copy(const char* from, const char* to);
    [[nodiscard]] static MBDFResult remove(const char* path, bool recursive);
    [[nodiscard]] static MBDFResult makeDir(const char* path);
    [[nodiscard]] static MBDFResult sync();
    // False for null or empty names, control characters and " * : < > ? |; slashes pass.
    static bool isFileNameValid(const char* name);

private:
    [[nodiscard]] MBDFResult flushPending();

    FSW_HANDLE m_handle = FSW_INVALID_HANDLE;
    std::unique_ptr<SafeSave::SafeSaveFile> m_save;
    std::vector<uint8_t> m_pending;   // mode Create: bytes not yet handed to the save
    uint64_t m_written = 0;           // mode Create: bytes written so far
    uint64_t m_length = 0;
    // Read-only handles keep their own position: asking the stream costs a system call.
    bool m_tracked = false;
    uint64_t m_position = 0;
};

}  // namespace FILECACHE

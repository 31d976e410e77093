#pragma once
// Portable file-system interface of the platform library: plain functions over the POSIX
// stream, status and directory calls. Every function returns a 32-bit result code; a
// negative value (top bit set) is a failure.
#include <cstdint>

#include "platform/fs/FswDateTime.h"

// File handle: the open stream, or all ones when no file is open.
typedef uint64_t FSW_HANDLE;
constexpr FSW_HANDLE FSW_INVALID_HANDLE = 0xFFFFFFFFFFFFFFFFull;

// Directory handle of the openDir style: a block the wrapper allocates; null is none.
struct FswDirHolder;
typedef FswDirHolder* FSW_DIR_HANDLE;
// Search handle of the findFirst style: the directory stream itself; null is none.
typedef void* FSW_FIND_HANDLE;

// Result codes.
enum : uint32_t {
    FSW_OK = 0,
    FSW_EOF = 1,  // success, end of file met (fsw_read only)
    FSW_E_GENERAL = 0x80000000u,
    FSW_E_NOT_FOUND = 0x80000001u,
    FSW_E_EXISTS = 0x80000002u,
    FSW_E_WRONG_KIND = 0x80000003u,
    FSW_E_DIR_OP = 0x80000004u,
    FSW_E_NOT_EMPTY = 0x80000005u,
    FSW_E_BUSY = 0x80000006u,
    FSW_E_NAME_TOO_LONG = 0x80000010u,
    FSW_E_TOO_LARGE = 0x80000012u,
    FSW_E_TOO_MANY_OPEN = 0x80000013u,
    FSW_E_QUOTA = 0x80000014u,
    FSW_E_NOT_SUPPORTED = 0x80000100u,
    FSW_E_IO = 0x80001000u,
    FSW_E_NO_MEMORY = 0x80001001u,
    FSW_E_INVALID = 0x8000F000u,
    FSW_E_OTHER = 0x8000FFFFu,
};

// Access bits of fsw_open.
enum : uint32_t {
    FSW_ACCESS_READ = 1,
    FSW_ACCESS_WRITE = 2,
    FSW_ACCESS_EXISTING = 16,
    FSW_ACCESS_APPEND = 32,
    FSW_ACCESS_CREATE = 64,
};

// Attribute word of fsw_getAttribute / fsw_setAttribute.
enum : uint32_t {
    FSW_ATTR_FILE = 0x1,
    FSW_ATTR_READONLY = 0x2,
    FSW_ATTR_HIDDEN = 0x8,
    FSW_ATTR_EXECUTABLE = 0x40,
    FSW_ATTR_DIRECTORY = 0x80,
    FSW_ATTR_OTHERS_X = 0x10000,
    FSW_ATTR_OTHERS_W = 0x20000,
    FSW_ATTR_OTHERS_R = 0x40000,
    FSW_ATTR_GROUP_X = 0x100000,
    FSW_ATTR_GROUP_W = 0x200000,
    FSW_ATTR_GROUP_R = 0x400000,
    FSW_ATTR_OWNER_X = 0x1000000,
    FSW_ATTR_OWNER_W = 0x2000000,
    FSW_ATTR_OWNER_R = 0x4000000,
    FSW_ATTR_PERMISSIONS = 0x7770000,
    FSW_ATTR_NOBODY_X = 0x10000000,
    FSW_ATTR_NOBODY_W = 0x40000000,
};

// Hook table: 65 entries; 7..64 are pre/post pairs, one pair per operation. A pre-hook is
// called with the address of the post-hook request flag first, then the operation's
// arguments; the post-hook runs only when the pre-hook left the flag non-zero.
typedef uint32_t (*FswHook)(void* first, ...);
constexpr int FSW_HOOK_COUNT = 65;
enum FswHookIndex : int {
    FSW_HOOK_OPEN = 7,
    FSW_HOOK_CLOSE = 9,
    FSW_HOOK_READ = 11,
    FSW_HOOK_WRITE = 13,
    FSW_HOOK_SEEK = 17,
    FSW_HOOK_TELL = 19,
    FSW_HOOK_GETSIZE = 21,
    FSW_HOOK_GETTIMESTAMP = 23,
    FSW_HOOK_SETTIMESTAMP = 25,
    FSW_HOOK_GETDATETIME = 27,
    FSW_HOOK_SETDATETIME = 29,
    FSW_HOOK_GETATTRIBUTE = 31,
    FSW_HOOK_SETATTRIBUTE = 33,
    FSW_HOOK_REMOVEFILE = 37,
    FSW_HOOK_RENAME = 39,
    FSW_HOOK_COPY = 41,
    FSW_HOOK_MAKEDIR = 43,
    FSW_HOOK_COPYDIR = 45,
    FSW_HOOK_REMOVEDIR = 47,
    FSW_HOOK_FINDFIRST = 49,
    FSW_HOOK_FINDNEXT = 51,
    FSW_HOOK_CLOSEFINDENTRY = 53,
    FSW_HOOK_OPENDIR = 55,
    FSW_HOOK_READDIR = 59,
    FSW_HOOK_CLOSEDIR = 61,
    FSW_HOOK_FORMAT = 63,
};

uint32_t fsw_open(FSW_HANDLE* handle, const char* path, uint32_t access, void* hookArg);
uint32_t fsw_close(FSW_HANDLE* handle);
uint32_t fsw_read(void* buffer, uint32_t* bytesRead, uint32_t size, FSW_HANDLE* handle);
uint32_t fsw_write(const void* buffer, uint32_t* bytesWritten, uint32_t size, FSW_HANDLE* handle);
uint32_t fsw_seek(int32_t offset, uint32_t origin, FSW_HANDLE* handle);
uint32_t fsw_tell(uint32_t* position, FSW_HANDLE* handle);
uint32_t fsw_flush(FSW_HANDLE* handle);
uint32_t fsw_fsync(FSW_HANDLE* handle);
uint32_t fsw_sync();

uint32_t fsw_getSize(uint32_t* size, const char* path);
uint32_t fsw_getTimeStamp(FswDateTime* modified, const char* path);
uint32_t fsw_setTimeStamp(const FswDateTime* local, const char* path);
uint32_t fsw_getDateTime(FswDateTime* changed, FswDateTime* accessed, FswDateTime* modified,
                         const char* path);
uint32_t fsw_setDateTime(const FswDateTime* created, const FswDateTime* accessed,
                         const FswDateTime* modified, const char* path);
uint32_t fsw_getAttribute(uint32_t* attribute, const char* path);
uint32_t fsw_setAttribute(uint32_t attribute, const char* path);

uint32_t fsw_makeFile(const char* path);
uint32_t fsw_removeFile(const char* path);
uint32_t fsw_rename(const char* oldPath, const char* newPath);
uint32_t fsw_copy(const char* source, const char* destination);
uint32_t fsw_makeDir(const char* path);
uint32_t fsw_copyDir(const char* source, const char* destination);
uint32_t fsw_removeDir(const char* path, int withContents);

uint32_t fsw_openDir(FSW_DIR_HANDLE* dir, const char* path);
uint32_t fsw_readDirSize(FSW_DIR_HANDLE dir, uint32_t* size);
uint32_t fsw_readDir(FSW_DIR_HANDLE dir, char* name, uint32_t nameSize, void* hookArg);
uint32_t fsw_closeDir(FSW_DIR_HANDLE dir);

uint32_t fsw_findFirst(FSW_FIND_HANDLE* search, char* name, uint32_t nameSize, const char* path);
uint32_t fsw_findNext(FSW_FIND_HANDLE* search, char* name, uint32_t nameSize);
uint32_t fsw_closeFindEntry(FSW_FIND_HANDLE* search);

uint32_t fsw_format(uint32_t drive, void* hookArg1, void* hookArg2);
uint32_t fsw_setSemId(uint32_t id);
uint32_t fsw_setCallback(const FswHook* table);

// The result code for an errno value (unlisted values give FSW_E_OTHER).
uint32_t fsw_mapErrno(int err);

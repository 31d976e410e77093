#pragma once
// Result codes of the block data file library. 0 is success; the top bit marks a failure, so
// callers test with failed() and never compare against one code to learn "it worked".
#include <cstdint>

namespace FILECACHE {

typedef uint32_t MBDFResult;

constexpr MBDFResult MBDF_OK = 0;
constexpr MBDFResult MBDF_E_GENERAL = 0x80000000u;      // null path or tag, no block, invalid container
constexpr MBDFResult MBDF_E_PARAMETER = 0x80000001u;    // bad argument, unsafe name, bad level
constexpr MBDFResult MBDF_E_STATE = 0x80000002u;        // not valid for the operation yet
constexpr MBDFResult MBDF_E_FORMAT = 0x80000003u;       // malformed bytes; closed or twice-opened handle
constexpr MBDFResult MBDF_E_FILE = 0x80000004u;         // open, read, write or seek failed
constexpr MBDFResult MBDF_E_MEMORY = 0x80000005u;       // allocation failed
constexpr MBDFResult MBDF_E_NOT_CACHED = 0x80000006u;   // embedded file's data is not in memory
constexpr MBDFResult MBDF_E_HANDLE_ARG = 0x8000F000u;   // file handle: null path, mode or origin

constexpr bool failed(MBDFResult r) { return (r & 0x80000000u) != 0; }

// Blocks larger than this (option plus held data) are refused when read: it caps what one
// read of outside bytes may allocate.
constexpr uint64_t kMaxBlockBytes = 0xA00000u;

// n rounded up to a multiple of 4, in 64 bits so that sizes near 2^32 do not wrap.
constexpr uint64_t align4(uint64_t n) { return (n + 3u) & ~uint64_t(3u); }

}  // namespace FILECACHE

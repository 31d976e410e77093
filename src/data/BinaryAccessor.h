#pragma once
// Byte-level routines of the block data file format: integers of 1, 2 or 4 bytes in either
// byte order, fixed-width text fields, byte runs, fills, the one-byte scramble and 4-byte
// alignment. They never allocate; every routine is reentrant.
#include <cstdint>

#include "data/MBDFResult.h"

namespace FILECACHE {

class BinaryAccessor {
public:
    // size 1, 2 or 4; null p gives 0; another size is a programming error and gives 0.
    static uint32_t getUInt(const void* p, uint32_t size, bool bigEndian);
    // As getUInt, with a 2-byte value sign-extended (a 1-byte value stays 0..255).
    static int32_t getInt(const void* p, uint32_t size, bool bigEndian);
    [[nodiscard]] static MBDFResult setUInt(void* p, uint32_t size, uint32_t value, bool bigEndian);
    [[nodiscard]] static MBDFResult setInt(void* p, uint32_t size, int32_t value, bool bigEndian);

    // Copies min(srcSize, dstSize - 1) bytes and a terminator.
    [[nodiscard]] static MBDFResult getString(char* dst, uint32_t dstSize, const void* src, uint32_t srcSize);
    // Fixed field: at most dstSize characters, the rest zero; a text that fills the field has
    // no terminator and a longer one is cut. Null src zero-fills.
    [[nodiscard]] static MBDFResult setString(void* dst, uint32_t dstSize, const char* src);
    // Copies srcSize bytes and zero-fills the rest; a source larger than dst is cut and fails.
    [[nodiscard]] static MBDFResult getBinary(void* dst, uint32_t dstSize, const void* src, uint32_t srcSize);
    // As getBinary, but a source that does not fit copies nothing.
    [[nodiscard]] static MBDFResult setBinary(void* dst, uint32_t dstSize, const void* src, uint32_t srcSize);

    // The field starts with str and holds only zero bytes after it.
    static bool isSameString(const void* field, uint32_t fieldSize, const char* str);
    static bool isSameBinary(const void* a, uint32_t aSize, const void* b, uint32_t bSize);

    [[nodiscard]] static MBDFResult fillData(void* dst, uint32_t size, uint8_t value);
    // XOR with mask; scrambling and unscrambling are the same step.
    [[nodiscard]] static MBDFResult scrambleData(void* buffer, uint32_t size, uint8_t mask);
    [[nodiscard]] static MBDFResult unscrambleData(void* buffer, uint32_t size, uint8_t mask);

    static uint32_t getPaddingSize(uint32_t n) { return (4u - n % 4u) % 4u; }
    // In 64 bits: the aligned size of a size near 2^32 does not fit 32.
    static uint64_t getAlignedSize(uint64_t n) { return align4(n); }
};

}  // namespace FILECACHE

/*
 * Reads and writes the raw fields of a data block in caller-supplied buffers. Integers are
 * assembled byte by byte, so neither the alignment of the pointer nor the byte order of the host
 * matters. The signed forms go through the unsigned ones, and unscrambling goes through
 * scrambling. Text and binary writers clear the unused tail of a field, which isSameString relies
 * on when it demands zeros after the text.
 */
#include "data/BinaryAccessor.h"

#include <cstring>

#include "platform/rlib.h"

namespace FILECACHE {

uint32_t BinaryAccessor::getUInt(const void* p, uint32_t size, bool bigEndian)
{
    if (p == nullptr) {
        return 0;
    }
    if (size != 1 && size != 2 && size != 4) {
        rlib_cfg_dbgbrk(__FILE__, __LINE__);
        return 0;
    }
    const auto* b = static_cast<const uint8_t*>(p);
    uint32_t v = 0;
    for (uint32_t i = 0; i < size; ++i) {
        // Bytes are taken from most to least significant and shifted in from the right: 12 34
        // (hex) reads as 0x1234 big-endian and 0x3412 little-endian.
        const uint32_t byte = bigEndian ? b[i] : b[size - 1 - i];
        v = (v << 8) | byte;
    }
    return v;
}

int32_t BinaryAccessor::getInt(const void* p, uint32_t size, bool bigEndian)
{
    const uint32_t v = getUInt(p, size, bigEndian);
    // The cast through int16_t extends the sign: 0xFFFE becomes -2 instead of 65534. Four bytes
    // already carry their sign in the top bit.
    if (size == 2) {
        return int32_t(int16_t(uint16_t(v)));
    }
    return int32_t(v);
}

MBDFResult BinaryAccessor::setUInt(void* p, uint32_t size, uint32_t value, bool bigEndian)
{
    if (p == nullptr) {
        return MBDF_E_GENERAL;
    }
    if (size != 1 && size != 2 && size != 4) {
        rlib_cfg_dbgbrk(__FILE__, __LINE__);
        return MBDF_OK;
    }
    auto* b = static_cast<uint8_t*>(p);
    for (uint32_t i = 0; i < size; ++i) {
        // For 4 bytes, the first one written gets shift 24 in big-endian order and shift 0 in
        // little-endian. Bits above the field are dropped without an error: 0x12345 in 2 bytes
        // stores 0x2345.
        const uint32_t shift = 8 * (bigEndian ? size - 1 - i : i);
        b[i] = uint8_t(value >> shift);
    }
    return MBDF_OK;
}

MBDFResult BinaryAccessor::setInt(void* p, uint32_t size, int32_t value, bool bigEndian)
{
    // The conversion keeps the two's complement bits, so -2 in 2 big-endian bytes is stored as FF
    // FE.
    return setUInt(p, size, uint32_t(value), bigEndian);
}

MBDFResult BinaryAccessor::getString(char* dst, uint32_t dstSize, const void* src, uint32_t srcSize)
{
    if (dst == nullptr || src == nullptr || dstSize == 0 || srcSize == 0) {
        return MBDF_E_GENERAL;
    }
    // One byte is reserved for the terminator; dstSize is at least 1 here, so the subtraction
    // cannot wrap. The copy does not stop at a zero byte in the source.
    const uint32_t n = srcSize < dstSize - 1 ? srcSize : dstSize - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
    return MBDF_OK;
}

MBDFResult BinaryAccessor::setString(void* dst, uint32_t dstSize, const char* src)
{
    if (dst == nullptr || dstSize == 0) {
        return MBDF_E_GENERAL;
    }
    auto* d = static_cast<char*>(dst);
    uint32_t n = 0;
    if (src != nullptr) {
        // The bound is tested before src[n] is read, so at most dstSize characters of src are
        // looked at.
        while (n < dstSize && src[n] != '\0') {
            d[n] = src[n];
            ++n;
        }
    }
    // Clears the whole field for a null src and nothing when the text filled it, as n then equals
    // dstSize.
    std::memset(d + n, 0, dstSize - n);
    return MBDF_OK;
}

MBDFResult BinaryAccessor::getBinary(void* dst, uint32_t dstSize, const void* src, uint32_t srcSize)
{
    if (dst == nullptr || src == nullptr || dstSize == 0 || srcSize == 0) {
        return MBDF_E_GENERAL;
    }
    if (srcSize > dstSize) {
        // The part that fits is still delivered, so on this failure dst holds a cut copy instead
        // of its old content.
        std::memcpy(dst, src, dstSize);
        return MBDF_E_GENERAL;
    }
    std::memcpy(dst, src, srcSize);
    std::memset(static_cast<uint8_t*>(dst) + srcSize, 0, dstSize - srcSize);
    return MBDF_OK;
}

MBDFResult BinaryAccessor::setBinary(void* dst, uint32_t dstSize, const void* src, uint32_t srcSize)
{
    // The size is checked before any copying, so a refused source leaves dst as it was.
    if (dst == nullptr || src == nullptr || dstSize == 0 || srcSize == 0 || srcSize > dstSize) {
        return MBDF_E_GENERAL;
    }
    std::memcpy(dst, src, srcSize);
    std::memset(static_cast<uint8_t*>(dst) + srcSize, 0, dstSize - srcSize);
    return MBDF_OK;
}

bool BinaryAccessor::isSameString(const void* field, uint32_t fieldSize, const char* str)
{
    if (field == nullptr || str == nullptr || fieldSize == 0) {
        return false;
    }
    const auto* f = static_cast<const char*>(field);
    uint32_t i = 0;
    for (; i < fieldSize && str[i] != '\0'; ++i) {
        if (f[i] != str[i]) {
            return false;
        }
    }
    // The loop stopped at the field's end without meeting a terminator in str, so str[i] is still
    // within the string.
    if (i == fieldSize && str[i] != '\0') {
        return false;  // str is longer than the field
    }
    // In a 4-byte field, "ab" matches a b 0 0 but not a b 0 x: leftovers behind the text make the
    // field different.
    for (; i < fieldSize; ++i) {
        if (f[i] != '\0') {
            return false;
        }
    }
    return true;
}

bool BinaryAccessor::isSameBinary(const void* a, uint32_t aSize, const void* b, uint32_t bSize)
{
    // Two empty runs do not count as equal, since a size of 0 answers false.
    return a != nullptr && b != nullptr && aSize != 0 && aSize == bSize && std::memcmp(a, b, aSize) == 0;
}

MBDFResult BinaryAccessor::fillData(void* dst, uint32_t size, uint8_t value)
{
    if (dst == nullptr || size == 0) {
        return MBDF_E_GENERAL;
    }
    std::memset(dst, value, size);
    return MBDF_OK;
}

MBDFResult BinaryAccessor::scrambleData(void* buffer, uint32_t size, uint8_t mask)
{
    if (buffer == nullptr || size == 0) {
        return MBDF_E_GENERAL;
    }
    // XOR with 0 changes nothing, so the pass over the buffer is skipped.
    if (mask != 0) {
        auto* b = static_cast<uint8_t*>(buffer);
        for (uint32_t i = 0; i < size; ++i) {
            b[i] ^= mask;
        }
    }
    return MBDF_OK;
}

MBDFResult BinaryAccessor::unscrambleData(void* buffer, uint32_t size, uint8_t mask)
{
    // A second XOR with the same mask restores the byte: 0x5A with mask 0xFF becomes 0xA5, then
    // 0x5A again. Another mask would not restore it.
    return scrambleData(buffer, size, mask);
}

}  // namespace FILECACHE

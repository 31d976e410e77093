/*
 * Small byte, string and bit helpers without state; MemSet and MemNcpy return the position just
 * past their output, so calls can be chained.
 */
#include "mixer/model/CsmdLib.h"

#include <cstring>

uint8_t* CsmdLib::MemSet(uint8_t* dst, uint8_t byte, uint32_t n)
{
    std::memset(dst, byte, n);
    return dst + n;
}

uint8_t* CsmdLib::MemNcpy(uint8_t* dst, const uint8_t* src, uint32_t n)
{
    std::memcpy(dst, src, n);
    return dst + n;
}

uint32_t CsmdLib::MemCmpCpy(uint32_t compare, uint8_t* dst, const uint8_t* src, uint32_t n)
{
    uint32_t changed = 0;
    // The comparison has to come before the copy, and memmove lets the two ranges overlap.
    if (compare != 0 && std::memcmp(dst, src, n) != 0) {
        changed = 1;
    }
    std::memmove(dst, src, n);
    return changed;
}

const uint8_t* CsmdLib::MemNcmp(const uint8_t* a, const uint8_t* b, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            // A difference at index 0 gives a + 1, so the result never equals a.
            return a + i + 1;
        }
    }
    return nullptr;
}

const char* CsmdLib::StrNcmp(const char* a, const char* b, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return a + i;
        }
        // Stops at a shared NUL, so bytes behind the end of equal strings are not read.
        if (a[i] == '\0') {
            break;
        }
    }
    return nullptr;
}

char* CsmdLib::StrNcpy(char* dst, const char* src, uint32_t n)
{
    uint32_t i = 0;
    for (; i < n && src[i] != '\0'; ++i) {
        dst[i] = src[i];
    }
    if (i < n) {
        dst[i] = '\0';
    }
    return dst;
}

int32_t CsmdLib::PrmClip(int32_t v, int32_t min, int32_t max)
{
    return v < min ? min : (v > max ? max : v);
}

uint32_t CsmdLib::SetBitPtn(uint32_t mode, uint32_t on, uint32_t bit, uint32_t, uint8_t* base)
{
    // Bit 10 lies in byte 1 under mask 0x04.
    uint8_t& byte = base[bit / 8];
    const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
    if (mode == 0) {
        return (byte & mask) ? 1 : 0;
    }
    const uint8_t old = byte;
    byte = (on == 1) ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
    return old != byte ? 1 : 0;
}

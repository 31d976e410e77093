#pragma once
// Decoding steps shared by the one-character value classes.
#include <cstdint>

namespace RLIB {
namespace CharCodeDetail {

constexpr unsigned int kOk = 0;
constexpr unsigned int kPairConsumed = 6;
constexpr unsigned int kNullBuffer = 0x80000001u;
constexpr unsigned int kTooSmall = 0x80000002u;
constexpr unsigned int kNotAscii = 0x80000003u;
constexpr unsigned int kTooShort = 0x80000004u;
constexpr unsigned int kMalformed = 0x80000005u;
constexpr unsigned int kReplaced = 0x80000007u;
constexpr unsigned int kNotSupported = 0x80000008u;

inline void setUsed(unsigned int* used, unsigned int n)
{
    if (used != nullptr) {
        *used = n;
    }
}

inline bool isHigh(unsigned int unit) { return (unit & 0xFC00) == 0xD800; }
inline bool isLow(unsigned int unit) { return (unit & 0xFC00) == 0xDC00; }
inline bool isSurrogateUnit(unsigned int unit) { return (unit & 0xF800) == 0xD800; }

// One UTF-8 sequence (up to six bytes, overlong forms accepted). On success *cp holds the
// code point and the result is kOk; otherwise the result and *used follow the decode rules.
inline unsigned int decodeUtf8(const unsigned char* p, unsigned int size, unsigned int* used, uint32_t* cp)
{
    if (size == 0) {
        setUsed(used, 0);
        return kTooShort;
    }
    const unsigned char b = p[0];
    if (b < 0x80) {
        *cp = b;
        setUsed(used, 1);
        return kOk;
    }
    if (b <= 0xC1 || b >= 0xFE) {
        setUsed(used, 1);
        return kMalformed;
    }
    unsigned int length;
    uint32_t value;
    if (b <= 0xDF) {
        length = 2;
        value = b & 0x1F;
    } else if (b <= 0xEF) {
        length = 3;
        value = b & 0x0F;
    } else if (b <= 0xF7) {
        length = 4;
        value = b & 0x07;
    } else if (b <= 0xFB) {
        length = 5;
        value = b & 0x03;
    } else {
        length = 6;
        value = b & 0x01;
    }
    if (length > size) {
        setUsed(used, 0);
        return kTooShort;
    }
    for (unsigned int i = 1; i < length; ++i) {
        if (p[i] == 0) {
            setUsed(used, 1);
            return kMalformed;
        }
        value = value << 6 | (p[i] & 0x3F);
    }
    *cp = value;
    setUsed(used, length);
    return kOk;
}

inline unsigned int readUnit(const unsigned char* p, bool bigEndian)
{
    return bigEndian ? (static_cast<unsigned int>(p[0]) << 8 | p[1]) : (static_cast<unsigned int>(p[1]) << 8 | p[0]);
}

inline void writeUnit(unsigned char* p, unsigned int unit, bool bigEndian)
{
    const auto hi = static_cast<unsigned char>(unit >> 8);
    const auto lo = static_cast<unsigned char>(unit);
    p[0] = bigEndian ? hi : lo;
    p[1] = bigEndian ? lo : hi;
}

// Standard UTF-8 of a code point below 0x110000; returns the byte count (1 to 4).
inline unsigned int encodeUtf8(uint32_t cp, unsigned char out[4])
{
    if (cp < 0x80) {
        out[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | cp >> 6);
        out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | cp >> 12);
        out[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | cp >> 18);
    out[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 4;
}

}  // namespace CharCodeDetail
}  // namespace RLIB

#pragma once
// Decoding and encoding steps shared by the one-character value classes.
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

inline uint32_t combine(unsigned int high, unsigned int low) { return 0x10000 + (high & 0x3FF) * 1024 + (low & 0x3FF); }

// One character of a value class as UTF-16: a unit below 0x10000, a surrogate pair above.
inline unsigned int putUtf16(uint32_t value, unsigned char* p, unsigned int size, unsigned int* used, bool bigEndian)
{
    if (p == nullptr) {
        setUsed(used, 0);
        return kNullBuffer;
    }
    const unsigned int need = value < 0x10000 ? 2 : 4;
    if (size < need) {
        setUsed(used, 0);
        return kTooSmall;
    }
    if (need == 2) {
        writeUnit(p, value, bigEndian);
    } else {
        const uint32_t v = value - 0x10000;
        writeUnit(p, 0xD800 + (v >> 10), bigEndian);
        writeUnit(p + 2, 0xDC00 + (v & 0x3FF), bigEndian);
    }
    setUsed(used, need);
    return kOk;
}

// One character of a value class as UTF-8.
inline unsigned int putUtf8(uint32_t value, unsigned char* p, unsigned int size, unsigned int* used)
{
    if (p == nullptr) {
        setUsed(used, 0);
        return kNullBuffer;
    }
    unsigned char bytes[4];
    const unsigned int need = encodeUtf8(value, bytes);
    if (size < need) {
        setUsed(used, 0);
        return kTooSmall;
    }
    for (unsigned int i = 0; i < need; ++i) {
        p[i] = bytes[i];
    }
    setUsed(used, need);
    return kOk;
}

// One UTF-16 unit or surrogate pair. On success *cp holds the code point; the second unit of
// a pair is taken as the low half without a check.
inline unsigned int decodeUtf16(const unsigned char* p, unsigned int size, unsigned int* used, bool bigEndian,
                                uint32_t* cp)
{
    if (p == nullptr) {
        setUsed(used, 0);
        return kNullBuffer;
    }
    if (size < 2) {
        setUsed(used, 0);
        return kTooShort;
    }
    const unsigned int unit = readUnit(p, bigEndian);
    if (!isSurrogateUnit(unit)) {
        *cp = unit;
        setUsed(used, 2);
        return kOk;
    }
    if (isLow(unit)) {
        setUsed(used, 1);
        return kMalformed;
    }
    if (size < 4) {
        setUsed(used, 0);
        return kTooShort;
    }
    *cp = combine(unit, readUnit(p + 2, bigEndian));
    setUsed(used, 4);
    return kOk;
}

// Reading steps of the value classes (C is RChar or RUnicode): a value it cannot hold is set
// as its replacement by C::set, with the remark C::set gives.

template <typename C>
unsigned int readWidePair(C& c, wchar_t high, wchar_t low, unsigned int* used)
{
    const auto h = static_cast<unsigned int>(high);
    const auto l = static_cast<unsigned int>(low);
    if (h <= 0xFFFF && l <= 0xFFFF && isHigh(h) && isLow(l)) {
        c.set(combine(h, l));
        setUsed(used, 2);
        return kPairConsumed;
    }
    setUsed(used, 1);
    return c.fromWChar(high);
}

template <typename C>
unsigned int readUtf8(C& c, const unsigned char* p, unsigned int size, unsigned int* used)
{
    if (p == nullptr) {
        setUsed(used, 0);
        return kNullBuffer;
    }
    c.set(C::kReplacement);
    uint32_t cp = 0;
    const unsigned int r = decodeUtf8(p, size, used, &cp);
    return r == kOk ? c.set(cp) : r;
}

template <typename C>
unsigned int readUtf16(C& c, const unsigned char* p, unsigned int size, unsigned int* used, bool bigEndian)
{
    uint32_t cp = 0;
    const unsigned int r = decodeUtf16(p, size, used, bigEndian, &cp);
    if (r == kMalformed) {
        c.set(C::kReplacement);
    }
    return r == kOk ? c.set(cp) : r;
}

// A copy of c in upper or lower case.
template <typename C>
C caseChanged(C c, bool upper)
{
    if (upper) {
        c.toUpper();
    } else {
        c.toLower();
    }
    return c;
}

// A character value narrowed to one byte when it lies below limit, else the replacement.
inline unsigned int narrowTo(uint32_t value, uint32_t limit, char& out, char replacement)
{
    if (value < limit) {
        out = static_cast<char>(static_cast<unsigned char>(value));
        return kOk;
    }
    out = replacement;
    return kNotAscii;
}

// A character value as a wide-character pair: the value in high, low left 0.
inline unsigned int putWideUnits(uint32_t value, wchar_t& high, wchar_t& low, unsigned int* used)
{
    high = static_cast<wchar_t>(value);
    low = 0;
    setUsed(used, 1);
    return kOk;
}

}  // namespace CharCodeDetail
}  // namespace RLIB

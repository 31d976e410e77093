#include "platform/text/RUnicode.h"

#include "platform/rlib.h"
#include "platform/text/CharCodeDetail.h"

namespace RLIB {

using namespace CharCodeDetail;

namespace {
inline bool isHighByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }
inline uint32_t combine(unsigned int high, unsigned int low) { return 0x10000 + (high & 0x3FF) * 1024 + (low & 0x3FF); }
// Only the ASCII range is classified; anything above it is in no class.
inline int asciiOrNone(uint32_t v) { return v < 0x80 ? static_cast<int>(v) : -1; }
}  // namespace

RUnicode::RUnicode(char c) : m_value(isHighByte(c) ? kReplacement : static_cast<unsigned char>(c)) {}

RUnicode::RUnicode(wchar_t c) : RUnicode(static_cast<unsigned int>(c)) {}

RUnicode::RUnicode(unsigned int c) : m_value(c < kLimit ? c : kReplacement) {}

unsigned int RUnicode::fromLatin1(char c)
{
    *this = RUnicode(c);
    return isHighByte(c) ? kReplaced : kOk;
}

unsigned int RUnicode::fromAscii(char c)
{
    *this = RUnicode(c);
    return isHighByte(c) ? kNotAscii : kOk;
}

unsigned int RUnicode::fromWChar(wchar_t c) { return set(static_cast<unsigned int>(c)); }

unsigned int RUnicode::fromWChar(wchar_t high, wchar_t low, unsigned int* used)
{
    const auto h = static_cast<unsigned int>(high);
    const auto l = static_cast<unsigned int>(low);
    if (h <= 0xFFFF && l <= 0xFFFF && isHigh(h) && isLow(l)) {
        m_value = combine(h, l);
        setUsed(used, 2);
        return kPairConsumed;
    }
    setUsed(used, 1);
    return fromWChar(high);
}

unsigned int RUnicode::set(unsigned int c)
{
    *this = RUnicode(c);
    return c < kLimit ? kOk : kReplaced;
}

unsigned int RUnicode::fromMBCS(const unsigned char*, unsigned int) { return kNotSupported; }

unsigned int RUnicode::fromUTF8(const unsigned char* p, unsigned int size, unsigned int* used)
{
    if (p == nullptr) {
        setUsed(used, 0);
        return kNullBuffer;
    }
    m_value = kReplacement;
    uint32_t cp = 0;
    const unsigned int r = decodeUtf8(p, size, used, &cp);
    if (r != kOk) {
        return r;
    }
    if (cp >= kLimit) {
        return kReplaced;
    }
    m_value = cp;
    return kOk;
}

unsigned int RUnicode::fromUTF16(const unsigned char* p, unsigned int size, unsigned int* used, bool bigEndian)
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
        m_value = unit;
        setUsed(used, 2);
        return kOk;
    }
    if (isLow(unit)) {
        m_value = kReplacement;
        setUsed(used, 1);
        return kMalformed;
    }
    if (size < 4) {
        setUsed(used, 0);
        return kTooShort;
    }
    // The second unit is taken as the low half without a check, as the format is read here.
    m_value = combine(unit, readUnit(p + 2, bigEndian));
    setUsed(used, 4);
    return kOk;
}

unsigned int RUnicode::fromUTF16BE(const unsigned char* p, unsigned int size, unsigned int* used)
{
    return fromUTF16(p, size, used, true);
}

unsigned int RUnicode::fromUTF16LE(const unsigned char* p, unsigned int size, unsigned int* used)
{
    return fromUTF16(p, size, used, false);
}

bool RUnicode::isBlank() const { return rlib_isblank(asciiOrNone(m_value)) != 0; }
bool RUnicode::isSpace() const { return rlib_isspace(asciiOrNone(m_value)) != 0; }
bool RUnicode::isPunct() const { return rlib_ispunct(asciiOrNone(m_value)) != 0; }
bool RUnicode::isDigit() const { return rlib_isdigit(asciiOrNone(m_value)) != 0; }
bool RUnicode::isHexDigit() const { return rlib_isxdigit(asciiOrNone(m_value)) != 0; }
bool RUnicode::isAlNum() const { return rlib_isalnum(asciiOrNone(m_value)) != 0; }
bool RUnicode::isAlphabet() const { return rlib_isalpha(asciiOrNone(m_value)) != 0; }
bool RUnicode::isUpper() const { return rlib_isupper(asciiOrNone(m_value)) != 0; }
bool RUnicode::isLower() const { return rlib_islower(asciiOrNone(m_value)) != 0; }
bool RUnicode::isPrint() const { return m_value > 0x7F || rlib_isprint(asciiOrNone(m_value)) != 0; }

unsigned int RUnicode::toUpper()
{
    if (m_value < 0x80) {
        m_value = static_cast<uint32_t>(rlib_toupper(static_cast<int>(m_value)));
    }
    return kOk;
}

unsigned int RUnicode::toLower()
{
    if (m_value < 0x80) {
        m_value = static_cast<uint32_t>(rlib_tolower(static_cast<int>(m_value)));
    }
    return kOk;
}

RUnicode RUnicode::getUpperChar() const
{
    RUnicode c(*this);
    c.toUpper();
    return c;
}

RUnicode RUnicode::getLowerChar() const
{
    RUnicode c(*this);
    c.toLower();
    return c;
}

unsigned int RUnicode::toAscii(char& out, char replacement) const
{
    if (m_value < 0x80) {
        out = static_cast<char>(m_value);
        return kOk;
    }
    out = replacement;
    return kNotAscii;
}

unsigned int RUnicode::toLatin1(char& out, char replacement) const
{
    if (m_value < 0x100) {
        out = static_cast<char>(static_cast<unsigned char>(m_value));
        return kOk;
    }
    out = replacement;
    return kNotAscii;
}

unsigned int RUnicode::toMBCS(unsigned char*, unsigned int, unsigned int* used) const
{
    setUsed(used, 0);
    return kNotSupported;
}

unsigned int RUnicode::toWChar(wchar_t& out) const
{
    out = static_cast<wchar_t>(m_value);
    return kOk;
}

unsigned int RUnicode::toWChar(wchar_t& high, wchar_t& low, unsigned int* used) const
{
    high = static_cast<wchar_t>(m_value);
    low = 0;
    setUsed(used, 1);
    return kOk;
}

unsigned int RUnicode::toUTF8(unsigned char* p, unsigned int size, unsigned int* used) const
{
    if (p == nullptr) {
        setUsed(used, 0);
        return kNullBuffer;
    }
    unsigned char bytes[4];
    const unsigned int need = encodeUtf8(m_value, bytes);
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

unsigned int RUnicode::toUTF16(unsigned char* p, unsigned int size, unsigned int* used, bool bigEndian) const
{
    if (p == nullptr) {
        setUsed(used, 0);
        return kNullBuffer;
    }
    const unsigned int need = m_value < 0x10000 ? 2 : 4;
    if (size < need) {
        setUsed(used, 0);
        return kTooSmall;
    }
    if (need == 2) {
        writeUnit(p, m_value, bigEndian);
    } else {
        const uint32_t v = m_value - 0x10000;
        writeUnit(p, 0xD800 + (v >> 10), bigEndian);
        writeUnit(p + 2, 0xDC00 + (v & 0x3FF), bigEndian);
    }
    setUsed(used, need);
    return kOk;
}

unsigned int RUnicode::toUTF16BE(unsigned char* p, unsigned int size, unsigned int* used) const
{
    return toUTF16(p, size, used, true);
}

unsigned int RUnicode::toUTF16LE(unsigned char* p, unsigned int size, unsigned int* used) const
{
    return toUTF16(p, size, used, false);
}

bool RUnicode::isHighSurrogate(unsigned short unit) { return isHigh(unit); }
bool RUnicode::isLowSurrogate(unsigned short unit) { return isLow(unit); }
bool RUnicode::isSurrogate(unsigned short unit) { return isSurrogateUnit(unit); }

}  // namespace RLIB

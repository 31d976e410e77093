/*
 * Turns characters and encoded bytes into one stored code point and back. Single values pass
 * through the unsigned int constructor, which holds the range check, and set repeats the same test
 * only to report the outcome. Multi-byte and two-unit forms are left to the helpers shared with
 * RChar, with the byte order passed as a flag. Classification and case changes work on ASCII
 * alone, so larger values are filtered out before the rlib functions see them.
 */
#include "platform/text/RUnicode.h"

#include "platform/rlib.h"
#include "platform/text/CharCodeDetail.h"

namespace RLIB {

using namespace CharCodeDetail;

namespace {
// The cast comes first because a signed char holding 0xE9 is negative and would fail the
// comparison.
inline bool isHighByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }
// Only the ASCII range is classified; anything above it is in no class.
inline int asciiOrNone(uint32_t v) { return v < 0x80 ? static_cast<int>(v) : -1; }
}  // namespace

// A high char becomes U+FFFD and is not widened: the char 0xE9 gives 0xFFFD, while 0xE9u gives
// U+00E9.
RUnicode::RUnicode(char c) : m_value(isHighByte(c) ? kReplacement : static_cast<unsigned char>(c)) {}

// Where wchar_t is signed, a negative value becomes a huge unsigned one here and ends as U+FFFD
// through the range check.
RUnicode::RUnicode(wchar_t c) : RUnicode(static_cast<unsigned int>(c)) {}

// Only the upper bound is checked, so surrogate values such as 0xD800 are stored as they are and
// can be found later with isSurrogate.
RUnicode::RUnicode(unsigned int c) : m_value(c < kLimit ? c : kReplacement) {}

unsigned int RUnicode::fromLatin1(char c)
{
    *this = RUnicode(c);
    return isHighByte(c) ? kReplaced : kOk;
}

unsigned int RUnicode::fromAscii(char c)
{
    *this = RUnicode(c);
    // A high byte leaves U+FFFD behind just as in fromLatin1; the code alone tells the two calls
    // apart.
    return isHighByte(c) ? kNotAscii : kOk;
}

unsigned int RUnicode::fromWChar(wchar_t c) { return set(static_cast<unsigned int>(c)); }

unsigned int RUnicode::fromWChar(wchar_t high, wchar_t low, unsigned int* used)
{
    return readWidePair(*this, high, low, used);
}

unsigned int RUnicode::set(unsigned int c)
{
    *this = RUnicode(c);
    // Tests the input and not the stored value, since U+FFFD is itself a valid input: set(0xFFFD)
    // returns kOk, set(0x110000) returns kReplaced, and both store 0xFFFD.
    return c < kLimit ? kOk : kReplaced;
}

// Neither the input nor the stored value is touched.
unsigned int RUnicode::fromMBCS(const unsigned char*, unsigned int) { return kNotSupported; }

unsigned int RUnicode::fromUTF8(const unsigned char* p, unsigned int size, unsigned int* used)
{
    return readUtf8(*this, p, size, used);
}

unsigned int RUnicode::fromUTF16(const unsigned char* p, unsigned int size, unsigned int* used, bool bigEndian)
{
    return readUtf16(*this, p, size, used, bigEndian);
}

unsigned int RUnicode::fromUTF16BE(const unsigned char* p, unsigned int size, unsigned int* used)
{
    return fromUTF16(p, size, used, true);
}

unsigned int RUnicode::fromUTF16LE(const unsigned char* p, unsigned int size, unsigned int* used)
{
    return fromUTF16(p, size, used, false);
}

// The value goes through asciiOrNone first, so a letter such as U+00E9 reaches the rlib function
// as -1 and not as 0xE9.
bool RUnicode::isBlank() const { return rlib_isblank(asciiOrNone(m_value)) != 0; }
bool RUnicode::isSpace() const { return rlib_isspace(asciiOrNone(m_value)) != 0; }
bool RUnicode::isPunct() const { return rlib_ispunct(asciiOrNone(m_value)) != 0; }
bool RUnicode::isDigit() const { return rlib_isdigit(asciiOrNone(m_value)) != 0; }
bool RUnicode::isHexDigit() const { return rlib_isxdigit(asciiOrNone(m_value)) != 0; }
bool RUnicode::isAlNum() const { return rlib_isalnum(asciiOrNone(m_value)) != 0; }
bool RUnicode::isAlphabet() const { return rlib_isalpha(asciiOrNone(m_value)) != 0; }
bool RUnicode::isUpper() const { return rlib_isupper(asciiOrNone(m_value)) != 0; }
bool RUnicode::isLower() const { return rlib_islower(asciiOrNone(m_value)) != 0; }
// Unlike the class tests above, this one accepts every value above 0x7F, surrogates and U+FFFD
// included; the -1 from asciiOrNone therefore never reaches rlib_isprint.
bool RUnicode::isPrint() const { return m_value > 0x7F || rlib_isprint(asciiOrNone(m_value)) != 0; }

unsigned int RUnicode::toUpper()
{
    // Values outside ASCII keep their case and the call still returns kOk, so the result does not
    // tell whether anything changed: 'a' becomes 'A', U+00E9 stays.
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

RUnicode RUnicode::getUpperChar() const { return caseChanged(*this, true); }

RUnicode RUnicode::getLowerChar() const { return caseChanged(*this, false); }

// The limits 0x80 and 0x100 are the sizes of the ASCII and Latin-1 ranges; U+00E9 lies outside the
// first and inside the second.
unsigned int RUnicode::toAscii(char& out, char replacement) const { return narrowTo(m_value, 0x80, out, replacement); }

unsigned int RUnicode::toLatin1(char& out, char replacement) const { return narrowTo(m_value, 0x100, out, replacement); }

unsigned int RUnicode::toMBCS(unsigned char*, unsigned int, unsigned int* used) const
{
    // The count is set even though the call fails, so the caller does not read a stale number.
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
    return putWideUnits(m_value, high, low, used);
}

unsigned int RUnicode::toUTF8(unsigned char* p, unsigned int size, unsigned int* used) const
{
    // UTF-8 takes one to four bytes for a code point, so the room needed depends on the value:
    // U+0041 takes one, U+1F600 four.
    return putUtf8(m_value, p, size, used);
}

unsigned int RUnicode::toUTF16(unsigned char* p, unsigned int size, unsigned int* used, bool bigEndian) const
{
    return putUtf16(m_value, p, size, used, bigEndian);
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

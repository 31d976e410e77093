/*
 * Turns single characters and encoded bytes into one stored byte, and that byte back into other
 * encodings. The setters that take a char or a number assign a freshly built RChar to *this, so
 * the constructors alone decide what is kept and what is replaced, and the setters only add the
 * result code. UTF-8, UTF-16 and wide pairs go through helpers shared with RUnicode, while
 * classification and case changes go through the rlib functions.
 */
#include "platform/text/RChar.h"

#include "platform/rlib.h"
#include "platform/text/CharCodeDetail.h"

namespace RLIB {

using namespace CharCodeDetail;

namespace {
// char is signed on some targets and unsigned on others; decide by the byte value.
inline bool isHighByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }
}  // namespace

// A char of 0x80 or above becomes the space, although the same number passed as unsigned int is
// kept: the char 0xE9 gives 0x20, 0xE9u gives 0xE9.
RChar::RChar(char c) : m_value(isHighByte(c) ? kReplacement : static_cast<unsigned char>(c)) {}

// Where wchar_t is signed, the cast turns a negative value into a very large one, which fails the
// c < 256 test and so becomes the space.
RChar::RChar(wchar_t c) : RChar(static_cast<unsigned int>(c)) {}

RChar::RChar(unsigned int c) : m_value(c < 256 ? static_cast<unsigned char>(c) : kReplacement) {}

unsigned int RChar::fromLatin1(char c)
{
    *this = RChar(c);
    return isHighByte(c) ? kReplaced : kOk;
}

unsigned int RChar::fromAscii(char c)
{
    *this = RChar(c);
    // The stored value is the same as after fromLatin1; only the code reported for a high byte
    // differs.
    return isHighByte(c) ? kNotAscii : kOk;
}

unsigned int RChar::fromWChar(wchar_t c) { return set(static_cast<unsigned int>(c)); }

unsigned int RChar::fromWChar(wchar_t high, wchar_t low, unsigned int* used)
{
    return readWidePair(*this, high, low, used);
}

unsigned int RChar::set(unsigned int c)
{
    *this = RChar(c);
    // The input has to be tested again because the stored byte cannot tell a real space from a
    // replacement: set(0x20) and set(0x100) both leave 0x20, but return kOk and kReplaced.
    return c < 256 ? kOk : kReplaced;
}

// The stored value stays as it was, so a caller that ignores the code goes on with the previous
// character.
unsigned int RChar::fromMBCS(const unsigned char*, unsigned int) { return kNotSupported; }

unsigned int RChar::fromUTF8(const unsigned char* p, unsigned int size, unsigned int* used)
{
    return readUtf8(*this, p, size, used);
}

unsigned int RChar::fromUTF16(const unsigned char* p, unsigned int size, unsigned int* used, bool bigEndian)
{
    return readUtf16(*this, p, size, used, bigEndian);
}

unsigned int RChar::fromUTF16BE(const unsigned char* p, unsigned int size, unsigned int* used)
{
    return fromUTF16(p, size, used, true);
}

unsigned int RChar::fromUTF16LE(const unsigned char* p, unsigned int size, unsigned int* used)
{
    return fromUTF16(p, size, used, false);
}

// m_value is unsigned, so the rlib functions receive 0 to 255 and never a negative number,
// whatever the sign of char on the target.
bool RChar::isBlank() const { return rlib_isblank(m_value) != 0; }
bool RChar::isSpace() const { return rlib_isspace(m_value) != 0; }
bool RChar::isPunct() const { return rlib_ispunct(m_value) != 0; }
bool RChar::isDigit() const { return rlib_isdigit(m_value) != 0; }
bool RChar::isHexDigit() const { return rlib_isxdigit(m_value) != 0; }
bool RChar::isAlNum() const { return rlib_isalnum(m_value) != 0; }
bool RChar::isAlphabet() const { return rlib_isalpha(m_value) != 0; }
bool RChar::isUpper() const { return rlib_isupper(m_value) != 0; }
bool RChar::isLower() const { return rlib_islower(m_value) != 0; }
// Values from 0x80 up count as printable without asking rlib_isprint; 0x7F is still left to it.
bool RChar::isPrint() const { return m_value >= 0x80 || rlib_isprint(m_value) != 0; }

unsigned int RChar::toUpper()
{
    // There is no ASCII guard here, unlike in RUnicode: values up to 0xFF reach rlib_toupper, and
    // its result is cut to one byte.
    m_value = static_cast<unsigned char>(rlib_toupper(m_value));
    return kOk;
}

unsigned int RChar::toLower()
{
    m_value = static_cast<unsigned char>(rlib_tolower(m_value));
    return kOk;
}

RChar RChar::getUpperChar() const { return caseChanged(*this, true); }

RChar RChar::getLowerChar() const { return caseChanged(*this, false); }

unsigned int RChar::toAscii(char& out, char replacement) const { return narrowTo(m_value, 0x80, out, replacement); }

// The limit is the size of the target range; m_value is at most 0xFF, so it lies below 0x100
// whatever it holds.
unsigned int RChar::toLatin1(char& out, char replacement) const { return narrowTo(m_value, 0x100, out, replacement); }

unsigned int RChar::toMBCS(unsigned char*, unsigned int, unsigned int* used) const
{
    // Reporting zero bytes keeps a caller that advances by the used count from moving; the buffer
    // is not touched.
    setUsed(used, 0);
    return kNotSupported;
}

unsigned int RChar::toWChar(wchar_t& out) const
{
    out = static_cast<wchar_t>(m_value);
    return kOk;
}

unsigned int RChar::toWChar(wchar_t& high, wchar_t& low, unsigned int* used) const
{
    return putWideUnits(m_value, high, low, used);
}

unsigned int RChar::toUTF8(unsigned char* p, unsigned int size, unsigned int* used) const
{
    return putUtf8(m_value, p, size, used);
}

unsigned int RChar::toUTF16(unsigned char* p, unsigned int size, unsigned int* used, bool bigEndian) const
{
    return putUtf16(m_value, p, size, used, bigEndian);
}

unsigned int RChar::toUTF16BE(unsigned char* p, unsigned int size, unsigned int* used) const
{
    return toUTF16(p, size, used, true);
}

unsigned int RChar::toUTF16LE(unsigned char* p, unsigned int size, unsigned int* used) const
{
    return toUTF16(p, size, used, false);
}

bool RChar::isHighSurrogate(unsigned short unit) { return isHigh(unit); }
bool RChar::isLowSurrogate(unsigned short unit) { return isLow(unit); }
bool RChar::isSurrogate(unsigned short unit) { return isSurrogateUnit(unit); }

}  // namespace RLIB

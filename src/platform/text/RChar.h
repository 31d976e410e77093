/*
 * Declares a small value type that wraps one byte and can be copied and compared freely. Callers
 * fill it through a constructor or one of the from calls, query or change it, and write it out
 * with the to calls. A constructor has no way to report a replacement, so code that must notice
 * one uses set or a from call and checks the result. Its public interface matches that of
 * RUnicode, apart from the width of the value and the constants.
 */
#pragma once
// One 8-bit character (ASCII plus the Latin-1 range). A value that cannot be held is
// stored as the space. Conversions return 0, a positive remark, or a failure code.
#include <cstdint>

namespace RLIB {

class RChar {
public:
    RChar() = default;
    explicit RChar(char c);
    explicit RChar(wchar_t c);
    // A plain int literal fits none of the three one-argument constructors better than the others,
    // so RChar(65) is ambiguous; write 65u or 'A'.
    explicit RChar(unsigned int c);

    unsigned int fromLatin1(char c);
    unsigned int fromAscii(char c);
    unsigned int fromWChar(wchar_t c);
    unsigned int fromWChar(wchar_t high, wchar_t low, unsigned int* used);
    unsigned int set(unsigned int c);
    unsigned int fromMBCS(const unsigned char* p, unsigned int size);
    unsigned int fromUTF8(const unsigned char* p, unsigned int size, unsigned int* used);
    unsigned int fromUTF16BE(const unsigned char* p, unsigned int size, unsigned int* used);
    unsigned int fromUTF16LE(const unsigned char* p, unsigned int size, unsigned int* used);

    // Returned unsigned, so 0xE9 reads as 233 and not as a negative number.
    unsigned char get() const { return m_value; }
    bool isNull() const { return m_value == 0; }
    bool isBlank() const;
    bool isSpace() const;
    bool isPunct() const;
    bool isDigit() const;
    bool isHexDigit() const;
    bool isAlNum() const;
    bool isAlphabet() const;
    bool isUpper() const;
    bool isLower() const;
    bool isPrint() const;

    // Changes this object, while getUpperChar is const and returns the result as a new RChar.
    unsigned int toUpper();
    unsigned int toLower();
    RChar getUpperChar() const;
    RChar getLowerChar() const;

    unsigned int toAscii(char& out, char replacement) const;
    unsigned int toLatin1(char& out, char replacement) const;
    unsigned int toMBCS(unsigned char* p, unsigned int size, unsigned int* used) const;
    unsigned int toWChar(wchar_t& out) const;
    unsigned int toWChar(wchar_t& high, wchar_t& low, unsigned int* used) const;
    unsigned int toUTF8(unsigned char* p, unsigned int size, unsigned int* used) const;
    unsigned int toUTF16BE(unsigned char* p, unsigned int size, unsigned int* used) const;
    unsigned int toUTF16LE(unsigned char* p, unsigned int size, unsigned int* used) const;

    // The static forms test a UTF-16 unit passed in, before it is turned into a character; the
    // forms without an argument speak about this object.
    static bool isHighSurrogate(unsigned short unit);
    static bool isLowSurrogate(unsigned short unit);
    static bool isSurrogate(unsigned short unit);
    // An 8-bit character is never a surrogate.
    bool isHighSurrogate() const { return false; }
    bool isLowSurrogate() const { return false; }
    bool isSurrogate() const { return false; }

    bool operator==(const RChar& o) const { return m_value == o.m_value; }
    bool operator!=(const RChar& o) const { return m_value != o.m_value; }
    // Order is by byte value and not alphabetical: 'Z' (0x5A) sorts before 'a' (0x61).
    bool operator<(const RChar& o) const { return m_value < o.m_value; }
    bool operator>(const RChar& o) const { return m_value > o.m_value; }

    static constexpr unsigned char kReplacement = 0x20;

private:
    // Shared by the BE and LE calls, which differ only in the flag they pass.
    unsigned int fromUTF16(const unsigned char* p, unsigned int size, unsigned int* used, bool bigEndian);
    unsigned int toUTF16(unsigned char* p, unsigned int size, unsigned int* used, bool bigEndian) const;

    // Starts as 0, so a default-built RChar answers true to isNull.
    unsigned char m_value = 0;
};

}  // namespace RLIB

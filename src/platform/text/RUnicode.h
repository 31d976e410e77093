/*
 * Declares a value type that wraps one code point in 32 bits. It is filled through a constructor
 * or a from call, then queried, changed or written out with the to calls. The constructors replace
 * a value that is out of range without saying so, while set and the from calls also return a code.
 * It offers the same calls as RChar, so code written against one can largely serve the other, but
 * it can hold surrogates, which RChar cannot.
 */
#pragma once
// One Unicode code point, always below 0x110000. A value that cannot be held is
// stored as U+FFFD. Conversions return 0, a positive remark, or a failure code.
#include <cstdint>

namespace RLIB {

class RUnicode {
public:
    RUnicode() = default;
    explicit RUnicode(char c);
    explicit RUnicode(wchar_t c);
    // An int literal is ambiguous between the char, wchar_t and unsigned int forms; pass 0x41u or
    // a character literal.
    explicit RUnicode(unsigned int c);

    unsigned int fromLatin1(char c);
    unsigned int fromAscii(char c);
    unsigned int fromWChar(wchar_t c);
    unsigned int fromWChar(wchar_t high, wchar_t low, unsigned int* used);
    // Accepts surrogate values with the success code, because only kLimit is tested.
    unsigned int set(unsigned int c);
    unsigned int fromMBCS(const unsigned char* p, unsigned int size);
    unsigned int fromUTF8(const unsigned char* p, unsigned int size, unsigned int* used);
    unsigned int fromUTF16BE(const unsigned char* p, unsigned int size, unsigned int* used);
    unsigned int fromUTF16LE(const unsigned char* p, unsigned int size, unsigned int* used);

    uint32_t get() const { return m_value; }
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

    // Affects ASCII letters only and works in place; getUpperChar leaves this object unchanged.
    unsigned int toUpper();
    unsigned int toLower();
    RUnicode getUpperChar() const;
    RUnicode getLowerChar() const;

    unsigned int toAscii(char& out, char replacement) const;
    unsigned int toLatin1(char& out, char replacement) const;
    unsigned int toMBCS(unsigned char* p, unsigned int size, unsigned int* used) const;
    unsigned int toWChar(wchar_t& out) const;
    unsigned int toWChar(wchar_t& high, wchar_t& low, unsigned int* used) const;
    unsigned int toUTF8(unsigned char* p, unsigned int size, unsigned int* used) const;
    unsigned int toUTF16BE(unsigned char* p, unsigned int size, unsigned int* used) const;
    unsigned int toUTF16LE(unsigned char* p, unsigned int size, unsigned int* used) const;

    // Takes a raw 16-bit unit, for looking at UTF-16 data before decoding; the forms without an
    // argument test the stored value.
    static bool isHighSurrogate(unsigned short unit);
    static bool isLowSurrogate(unsigned short unit);
    static bool isSurrogate(unsigned short unit);
    // Whether the value itself lies in U+D800-U+DBFF, U+DC00-U+DFFF, U+D800-U+DFFF.
    bool isHighSurrogate() const { return m_value >= 0xD800 && m_value <= 0xDBFF; }
    bool isLowSurrogate() const { return m_value >= 0xDC00 && m_value <= 0xDFFF; }
    bool isSurrogate() const { return m_value >= 0xD800 && m_value <= 0xDFFF; }

    bool operator==(const RUnicode& o) const { return m_value == o.m_value; }
    bool operator!=(const RUnicode& o) const { return m_value != o.m_value; }
    // Orders by code point, which is not the order of UTF-16 units: U+FFFD sorts before U+10000
    // here, although the first unit of U+10000 is 0xD800.
    bool operator<(const RUnicode& o) const { return m_value < o.m_value; }
    bool operator>(const RUnicode& o) const { return m_value > o.m_value; }

    // Also a legal character in its own right, so finding it in m_value does not prove that a
    // replacement took place.
    static constexpr uint32_t kReplacement = 0xFFFD;
    // Exclusive bound: 0x10FFFF is the last value kept.
    static constexpr uint32_t kLimit = 0x110000;

private:
    unsigned int fromUTF16(const unsigned char* p, unsigned int size, unsigned int* used, bool bigEndian);
    unsigned int toUTF16(unsigned char* p, unsigned int size, unsigned int* used, bool bigEndian) const;

    // The constructors keep this below kLimit; code that writes it directly must do the same.
    uint32_t m_value = 0;
};

}  // namespace RLIB

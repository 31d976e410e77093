// Number parsers and byte-order routines of the platform library.
#include "platform/RVariant.h"
#include "platform/rlib.h"

#include <cmath>
#include <cstring>

namespace {

// Only space and tab count as blank, so a line break ahead of a number is not skipped and ends the
// parse.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Value of c as a digit of base up to 36, or 99 when it is none.
unsigned digitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return unsigned(c - '0');
    }
    if (c >= 'a' && c <= 'z') {
        return unsigned(c - 'a') + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return unsigned(c - 'A') + 10;
    }
    // 99 is not below any base up to 36, so a NUL or other stray character ends a digit loop
    // through the same test that rejects digits too large for the base.
    return 99;
}

// Blanks, sign and base prefix shared by rlib_strntol and rlib_strntoul. Blanks and the
// prefix count against maxLen; the sign does not.
struct NumberStart {
    // Index into the text. It runs one ahead of count once a sign has been passed, so the two
    // can't be merged.
    uint64_t pos = 0;
    uint64_t count = 0;
    bool negative = false;
    // The base actually used for the digits, never 0 once the scan is done.
    int base = 10;
};

NumberStart scanNumberStart(const char* s, int base, unsigned maxLen)
{
    NumberStart st;
    st.base = base;
    while (st.count < maxLen && isBlank(s[st.pos])) {
        ++st.pos;
        ++st.count;
    }
    if (st.count < maxLen && (s[st.pos] == '+' || s[st.pos] == '-')) {
        st.negative = s[st.pos] == '-';
        ++st.pos;
    }
    if (base == 0) {
        st.base = 10;
        // count never exceeds maxLen here, so the subtraction can't wrap. The prefix is recognised
        // only when base is 0: with an explicit 16, "0x1F" reads the 0 and stops at the x.
        if (maxLen - st.count >= 2 && s[st.pos] == '0') {
            const char next = s[st.pos + 1];
            if (next == 'x' || next == 'X') {
                st.base = 16;
                st.pos += 2;
                st.count += 2;
            } else if (next >= '0' && next <= '9') {
                // A lone "0" or "0.5" stays decimal, because octal needs another digit right after
                // the zero. "017" skips the zero and reads 17 in base 8, giving 15.
                st.base = 8;
                st.pos += 1;
                st.count += 1;
            }
        }
    }
    return st;
}

// 0 asks for detection from the prefix; 36 is the limit because the digits run from 0 to 9 and
// then a to z.
bool validBase(int base) { return base == 0 || (base >= 2 && base <= 36); }

// The frame of rlib_strntol and rlib_strntoul: scans blanks, sign and prefix into st, hands
// each digit to take(d) and stores in *end where reading stopped. False for bad arguments.
template <typename Take>
bool readDigits(const char* s, const char** end, int base, unsigned maxLen, NumberStart& st, Take take)
{
    if (s == nullptr || !validBase(base)) {
        return false;
    }
    // st must be filled before the first take, because the callers' lambdas hold a reference to
    // this same object and read its sign and base for each digit.
    st = scanNumberStart(s, base, maxLen);
    for (; st.count < maxLen; ++st.pos, ++st.count) {
        const unsigned d = digitValue(s[st.pos]);
        if (d >= unsigned(st.base)) {
            break;
        }
        take(d);
    }
    // Finding no digit is not an error: "  abc" succeeds with value 0 and *end at the a, past the
    // blanks. Callers that need a number must compare positions themselves.
    if (end != nullptr) {
        *end = s + st.pos;
    }
    return true;
}

} // namespace

// Accumulates in 64 bits and clamps after each digit, so the running value stays within 32 bits
// between digits and the next multiplication can't overflow. Digits after a clamp are still
// consumed, which leaves *end behind the whole number. *out receives the clamped value even when a
// range code is returned.
uint32_t rlib_strntol(int* out, const char* s, const char** end, int base, unsigned maxLen)
{
    NumberStart st;
    int64_t value = 0;
    uint32_t result = RLIB_OK;
    auto take = [&](unsigned d) {
        if (st.negative) {
            // Negative numbers are built downwards, so -2147483648 is reached exactly, without a
            // clamp.
            value = value * st.base - d;
            if (value < INT32_MIN) {
                value = INT32_MIN;
                result = RLIB_E_NULL; // clamped at the lower limit
            }
        } else {
            value = value * st.base + d;
            if (value > INT32_MAX) {
                value = INT32_MAX;
                result = RLIB_E_RANGE;
            }
        }
    };
    if (out == nullptr || !readDigits(s, end, base, maxLen, st, take)) {
        return RLIB_E_ARGUMENT;
    }
    *out = static_cast<int>(value);
    return result;
}

uint32_t rlib_strntoul(unsigned* out, const char* s, const char** end, int base, unsigned maxLen)
{
    NumberStart st;
    uint64_t value = 0;
    uint32_t result = RLIB_OK;
    auto take = [&](unsigned d) {
        value = value * unsigned(st.base) + d;
        // At most UINT32_MAX * 36 + 35 is formed before this test, which fits easily in 64 bits.
        if (value > UINT32_MAX) {
            value = UINT32_MAX;
            result = RLIB_E_RANGE;
        }
    };
    if (out == nullptr || !readDigits(s, end, base, maxLen, st, take)) {
        return RLIB_E_ARGUMENT;
    }
    // A minus sign negates modulo 2^32 after the digits are read: "-1" gives 4294967295 with
    // RLIB_OK.
    const uint32_t v = static_cast<uint32_t>(value);
    *out = st.negative ? 0u - v : v;
    return result;
}

// Reads digits and a point but no exponent: "1.5e3" yields 1.5 with *end at the e. Text without
// digits yields 0 and RLIB_OK.
uint32_t rlib_strntod(double* out, const char* s, const char** end, unsigned maxLen)
{
    if (out == nullptr || s == nullptr) {
        return RLIB_E_ARGUMENT;
    }
    uint64_t pos = 0;
    uint64_t count = 0;
    bool negative = false;
    double value = 0.0;
    while (count < maxLen && isBlank(s[pos])) {
        ++pos;
        ++count;
    }
    if (count < maxLen && (s[pos] == '+' || s[pos] == '-')) {
        negative = s[pos] == '-';
        ++pos;
    }
    bool fraction = false;
    double scale = 0.1;
    for (; count < maxLen; ++pos, ++count) {
        const char c = s[pos];
        if (c == '.') {
            fraction = true; // a second '.' is consumed without effect
        } else if (c >= '0' && c <= '9') {
            if (fraction) {
                // Each fraction digit is added at its own weight: "2.25" becomes 2 + 2 * 0.1 + 5 *
                // 0.01.
                value += (c - '0') * scale;
                scale /= 10.0;
            } else {
                value = value * 10.0 + (c - '0');
            }
        } else {
            break;
        }
    }
    if (end != nullptr) {
        *end = s + pos;
    }
    *out = negative ? -value : value;
    return RLIB_OK;
}

// Works in three steps: the prefix picks the kind, one suffix is trimmed from the end, then
// everything left must parse or the call fails with RLIB_E_RANGE. Blanks are not accepted.
// *category and *value are written only at the end, so a failure leaves both untouched.
uint32_t rlib_str2value(void* value, unsigned* category, const char* text, unsigned long len)
{
    if (category == nullptr || text == nullptr || len == 0) {
        return RLIB_E_ARGUMENT;
    }
    const void* nul = std::memchr(text, '\0', len);
    const uint32_t ending = nul != nullptr ? RLIB_OK : 1u;
    const char* const begin = text;
    // One past the final character; the suffix step moves it back, and the parsing loops stop
    // there.
    const char* last = nul != nullptr ? static_cast<const char*>(nul) : text + len;

    enum { Decimal, Hex, Octal } kind = Decimal;
    const char* digits = begin;
    if (begin < last && (*begin == 'x' || *begin == 'X')) {
        kind = Hex;
        digits = begin + 1;
    } else if (begin < last && *begin == '0') {
        const char* p = begin;
        while (p < last && *p == '0') {
            ++p;
        }
        if (p < last && (*p == 'x' || *p == 'X')) {
            kind = Hex;
            digits = p + 1;
        } else if (p < last && *p >= '1' && *p <= '9') {
            // Any 1 to 9 after leading zeros selects octal, so "010" is 8 while "08" is refused by
            // the digit check below. "0" and "0.5" stay decimal.
            kind = Octal;
        }
    }

    // One suffix: F (decimal only), L, UL or U.
    if (last > digits) {
        const char c = last[-1];
        if (c == 'L' || c == 'l') {
            --last;
            // Tested again because the L may have been the only character; last must not move
            // before digits.
            if (last > digits && (last[-1] == 'U' || last[-1] == 'u')) {
                --last;
            }
        } else if (c == 'U' || c == 'u') {
            // F is left alone outside decimal because it is a hex digit: "0x1F" must stay 31.
            --last;
        } else if (kind == Decimal && (c == 'F' || c == 'f')) {
            --last;
        }
    }

    uint32_t bits = 0;
    unsigned cat = CATEGORY_RLIB_UINT;
    if (kind != Decimal) {
        const unsigned base = kind == Hex ? 16 : 8;
        uint32_t n = 0;
        // A prefix with nothing after it, such as "0x" or "0xL", is no number.
        if (digits == last) {
            return RLIB_E_RANGE;
        }
        for (const char* p = digits; p < last; ++p) {
            const unsigned d = digitValue(*p);
            if (d >= base) {
                return RLIB_E_RANGE;
            }
            n = n * base + d; // wraps modulo 2^32
        }
        bits = n;
    } else {
        const char* p = begin;
        bool negative = false;
        if (p < last && (*p == '+' || *p == '-')) {
            negative = *p == '-';
            ++p;
        }
        uint32_t n = 0;
        unsigned digitCount = 0;
        unsigned fractionDigits = 0;
        bool point = false;
        bool hasExponent = false;
        bool exponentNegative = false;
        long exponent = 0;
        for (; p < last; ++p) {
            const char c = *p;
            if (c >= '0' && c <= '9') {
                // The point is ignored here and the digits are gathered as one integer: "12.75"
                // gives n = 1275 with fractionDigits = 2, which is divided by 100 further down.
                n = n * 10u + unsigned(c - '0');
                ++digitCount;
                if (point) {
                    ++fractionDigits;
                }
            } else if (c == '.' && !point) {
                point = true;
            } else if ((c == 'E' || c == 'e') && (digitCount > 0 || point) && p + 1 < last) {
                ++p;
                if (*p == '+' || *p == '-') {
                    exponentNegative = *p == '-';
                    ++p;
                }
                if (p == last) {
                    return RLIB_E_RANGE;
                }
                for (; p < last; ++p) {
                    if (*p < '0' || *p > '9') {
                        return RLIB_E_RANGE;
                    }
                    // Far beyond any float's range already; stop growing.
                    if (exponent < 100000) {
                        exponent = exponent * 10 + (*p - '0');
                    }
                }
                hasExponent = true;
                // The exponent runs to last, so nothing remains for the outer loop.
                break;
            } else {
                return RLIB_E_RANGE;
            }
        }
        // Catches empty text, a lone sign and a lone point.
        if (digitCount == 0) {
            return RLIB_E_RANGE;
        }
        float f = 0.0f;
        bool isFloat = false;
        // Digits after the point make a float, not the point or an F suffix: "1." and "1F" are
        // both unsigned 1, "1.0" is a float.
        if (fractionDigits > 0) {
            f = static_cast<float>(double(n) / std::pow(10.0, double(fractionDigits)));
            if (negative) {
                f = -f;
            }
            isFloat = true;
        } else if (negative) {
            // Two's complement: "-5" is stored as 0xFFFFFFFB and marked signed.
            bits = 0u - n;
            cat = CATEGORY_RLIB_SINT;
        } else {
            bits = n;
        }
        if (hasExponent) {
            if (!isFloat) {
                // The signed cast must come first. For "-2e3" bits is 0xFFFFFFFE, which has to
                // become -2 before scaling to -2000, not 4294967294.
                f = cat == CATEGORY_RLIB_SINT ? static_cast<float>(static_cast<int32_t>(bits)) : static_cast<float>(bits);
            }
            const double scale = std::pow(10.0, double(exponent));
            f = static_cast<float>(exponentNegative ? double(f) / scale : double(f) * scale);
            isFloat = true;
        }
        if (isFloat) {
            // Copies the float's bit pattern; an assignment would convert the number to an
            // integer.
            std::memcpy(&bits, &f, sizeof bits);
            cat = CATEGORY_RLIB_FLOAT;
        }
    }

    *category = cat;
    if (value != nullptr) {
        std::memcpy(value, &bits, sizeof bits);
    }
    return ending;
}

// Parses through rlib_str2value and stores the result with the C++ type matching its category.
// *out and *category are set only on success.
uint32_t rlib_str2RVariant(RVariant* out, CATEGORY_RLIB_TYPE* category, const char* text, unsigned long len)
{
    if (out == nullptr || category == nullptr) {
        return RLIB_E_ARGUMENT;
    }
    uint32_t bits = 0;
    unsigned cat = 0;
    const uint32_t result = rlib_str2value(&bits, &cat, text, len);
    // Only the top bit marks failure; a result of 1, text that ran to len, still carries a value
    // and is passed on.
    if ((result & 0x80000000u) != 0) {
        return result;
    }
    switch (cat) {
    case CATEGORY_RLIB_UINT:
        *out = static_cast<unsigned int>(bits);
        break;
    case CATEGORY_RLIB_SINT:
        *out = static_cast<int>(bits);
        break;
    default: {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        *out = f;
        break;
    }
    }
    *category = static_cast<CATEGORY_RLIB_TYPE>(cat);
    return result;
}

uint32_t rlib_swapEndian(void* p, int size)
{
    if (size != 1 && size != 2 && size != 4 && size != 8) {
        return RLIB_E_ARGUMENT;
    }
    if (p == nullptr) {
        return RLIB_E_ARGUMENT;
    }
    auto* b = static_cast<unsigned char*>(p);
    // Swaps from both ends inwards: for size 4, bytes 0 and 3, then 1 and 2. Size 1 never enters
    // the loop.
    for (int i = 0, j = size - 1; i < j; ++i, --j) {
        const unsigned char t = b[i];
        b[i] = b[j];
        b[j] = t;
    }
    return RLIB_OK;
}

uint32_t rlib_swapEndianArray(unsigned char* p, unsigned byteCount, unsigned short elementSize)
{
    if (p == nullptr || (elementSize != 1 && elementSize != 2 && elementSize != 4 && elementSize != 8)) {
        return RLIB_E_ARGUMENT;
    }
    // Checked after the arguments, so a null p is refused even when byteCount is 0.
    if (byteCount == 0 || elementSize == 1) {
        return RLIB_OK;
    }
    // A shorter group at the end is left as it is: it holds no whole element.
    const unsigned whole = byteCount - byteCount % elementSize;
    // whole is a multiple of elementSize, so offset lands on it exactly. With 10 bytes of 4-byte
    // elements, whole is 8 and two elements are swapped.
    for (unsigned offset = 0; offset < whole; offset += elementSize) {
        rlib_swapEndian(p + offset, elementSize);
    }
    return RLIB_OK;
}

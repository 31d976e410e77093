/*
 * Pins the return codes, output values and end positions of the rlib C-style helpers, from
 * diagnostics and ASCII classification through bounded strings, number parsing and byte swapping.
 * The larger tests walk a local table of cases and stream the case's input into the failure
 * message. Outputs are often seeded with a value the row does not expect, so that a missing write,
 * or an unwanted one, shows up. The tests keep their buffers local; only the diagnostics test
 * depends on the order of its calls, because the library remembers the last source name between
 * them.
 */
#include "platform/RVariant.h"
#include "platform/rlib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

TEST(RlibTest, DiagnosticsRememberTheBaseName)
{
    // The head call strips everything up to the last slash before it stores the name, so
    // "../a/b/unit" is remembered as "unit".
    EXPECT_EQ(rlib_cfg_devicelog_head("../a/b/unit", 1390), 0u);
    EXPECT_STREQ(rlib_cfg_lastSourceName(), "unit");
    EXPECT_EQ(rlib_cfg_devicelog_msg("[E] fsw_copyDir - cannot get a directory entry size!\n"), 0u);
    // A name without a slash is stored whole.
    EXPECT_EQ(rlib_cfg_harderror_head("unit"), 0u);
    EXPECT_STREQ(rlib_cfg_lastSourceName(), "unit");
    // Nothing follows the last slash in "dir/", so the remembered name becomes empty instead of
    // staying "unit".
    EXPECT_EQ(rlib_cfg_harderror_head("dir/"), 0u);
    EXPECT_STREQ(rlib_cfg_lastSourceName(), "");
    EXPECT_EQ(rlib_cfg_dbgbrk("x.cpp", 1), 0u);
    EXPECT_EQ(rlib_cfg_harderror_msg("m"), 0u);
}

TEST(RlibTest, ClassificationIsAsciiOnly)
{
    using Fn = int (*)(int);
    std::string blank = "\t ", space = "\t\n\v\f\r ", digit = "0123456789", upper, lower, xdigit = "0123456789ABCDEFabcdef";
    // The expected sets are built from plain ASCII ranges rather than from the C library's
    // classifiers, whose answers can change with the locale.
    std::string cntrl, print, graph, punct;
    for (int c = 0; c < 128; ++c) {
        if (c < 32 || c == 127) cntrl += char(c);
        if (c >= 32 && c <= 126) print += char(c);
        if (c >= 33 && c <= 126) graph += char(c);
        if (c >= 'A' && c <= 'Z') upper += char(c);
        if (c >= 'a' && c <= 'z') lower += char(c);
    }
    // Punctuation is what remains of the visible characters once digits and letters are removed:
    // 94 - 10 - 52 = 32 characters.
    for (char c : graph) {
        if (digit.find(c) == std::string::npos && upper.find(c) == std::string::npos &&
            lower.find(c) == std::string::npos)
            punct += c;
    }
    // Pairs a classifier with the full set of characters it must accept; anything else has to give
    // 0.
    const struct {
        const char* name;
        Fn fn;
        std::string members;
    } rows[] = {
        {"isblank", rlib_isblank, blank},   {"isspace", rlib_isspace, space},
        {"isalnum", rlib_isalnum, digit + upper + lower}, {"isalpha", rlib_isalpha, upper + lower},
        {"iscntrl", rlib_iscntrl, cntrl},   {"isprint", rlib_isprint, print},
        {"isgraph", rlib_isgraph, graph},   {"ispunct", rlib_ispunct, punct},
        {"isdigit", rlib_isdigit, digit},   {"isxdigit", rlib_isxdigit, xdigit},
        {"isupper", rlib_isupper, upper},   {"islower", rlib_islower, lower},
    };
    for (const auto& r : rows) {
        for (int c = -300; c < 300; ++c) {
            // The range check must come before the narrowing to char: -191, for example, would
            // narrow to 65 and be looked up as 'A'. Value 0 needs no special case, since
            // std::string counts an embedded NUL and only the cntrl set holds one.
            const bool member = c >= 0 && c < 128 && r.members.find(char(c)) != std::string::npos;
            // Only zero against nonzero is compared, so a classifier may return any nonzero value
            // for a member.
            ASSERT_EQ(r.fn(c) != 0, member) << r.name << " " << c;
        }
        // A negative char is in no class, whatever the platform's char signedness.
        EXPECT_EQ(r.fn(static_cast<signed char>('\xE9')), 0) << r.name;
    }
    // Case mapping changes ASCII letters of the opposite case and passes other input through,
    // including values outside ASCII such as -23 and 200.
    EXPECT_EQ(rlib_toupper('q'), 'Q');
    EXPECT_EQ(rlib_toupper('Q'), 'Q');
    EXPECT_EQ(rlib_tolower('Q'), 'q');
    EXPECT_EQ(rlib_tolower('5'), '5');
    EXPECT_EQ(rlib_toupper(-23), -23);
    EXPECT_EQ(rlib_tolower(200), 200);
}

TEST(RlibTest, StringLengths)
{
    struct Case {
        // Selects rlib_strnlen_s when true and rlib_strnlen when false.
        bool safe;
        const char* s;
        uint32_t max;
        uint32_t length;
        uint32_t result;
    };
    // The two functions differ at the bound. With max 3, rlib_strnlen accepts "abc" because it
    // also looks at index 3 and finds the NUL there, while rlib_strnlen_s wants the NUL within the
    // first 3 characters and reports not found. On a miss the length is still written and equals
    // max; for a null string it is 0.
    const Case cases[] = {
        {false, "abc", 3, 3, 0},
        {false, "abcd", 3, 3, RLIB_E_NOT_FOUND},
        {false, "ab", 3, 2, 0},
        {false, "", 0, 0, 0},
        {false, nullptr, 3, 0, RLIB_E_NULL},
        {true, "abc", 3, 3, RLIB_E_NOT_FOUND},
        {true, "ab", 3, 2, 0},
        {true, "ab", 0, 0, RLIB_E_NOT_FOUND},
        {true, nullptr, 3, 0, RLIB_E_NULL},
    };
    for (const auto& c : cases) {
        // The seed 77 proves that length is written on the error paths as well.
        uint32_t length = 77;
        const uint32_t r = c.safe ? rlib_strnlen_s(c.s, c.max, &length) : rlib_strnlen(c.s, c.max, &length);
        EXPECT_EQ(r, c.result) << c.safe << " " << (c.s ? c.s : "null") << " " << c.max;
        EXPECT_EQ(length, c.length) << c.safe << " " << (c.s ? c.s : "null") << " " << c.max;
    }
    EXPECT_EQ(rlib_strnlen("abc", 3, nullptr), RLIB_E_NULL);
    EXPECT_EQ(rlib_strnlen_s("abc", 3, nullptr), RLIB_E_NULL);
    uint32_t length = 0;
    // Looking at index max means max + 1 positions, a sum that wraps to 0 in 32 bits for this
    // bound. The scan must still reach the NUL after 11 characters.
    EXPECT_EQ(rlib_strnlen("long enough", 0xFFFFFFFFu, &length), 0u);
    EXPECT_EQ(length, 11u);
}

TEST(RlibTest, CompareAndSearch)
{
    struct Case {
        const char* a;
        const char* b;
        uint32_t n;
        uint32_t result;
    };
    // Result 0 means equal, 1 means the first string is greater and 2 means it is smaller. The
    // "\x80" row gives 2 because characters compare as signed values here, -128 against 97. A
    // bound of 10 on "abc" shows that comparing stops at the NUL, and a bound of 0 is refused with
    // the same code as a null pointer.
    const Case cases[] = {
        {"abc", "abd", 3, 2}, {"abd", "abc", 3, 1},  {"abc", "abc", 10, 0}, {"abc", "abd", 2, 0},
        {"\x80", "a", 1, 2},  {"ab", "abc", 5, 2},   {nullptr, "a", 1, RLIB_E_NULL},
        {"a", nullptr, 1, RLIB_E_NULL},              {"a", "a", 0, RLIB_E_NULL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rlib_strncmp(c.a, c.b, c.n), c.result) << (c.a ? c.a : "null") << " vs " << (c.b ? c.b : "null");
    }

    const unsigned char one = 0x01, ff = 0xFF;
    EXPECT_EQ(rlib_memncmp("same", "same", 4), 0u);
    // Unlike rlib_strncmp, the memory compare treats bytes as unsigned: 1 is below 255, whereas a
    // signed reading would turn both results around.
    EXPECT_EQ(rlib_memncmp(&one, &ff, 1), 2u);
    EXPECT_EQ(rlib_memncmp(&ff, &one, 1), 1u);
    EXPECT_EQ(rlib_memncmp(nullptr, &one, 1), RLIB_E_NULL);

    const char* text = "hello";
    const char* found = text;
    EXPECT_EQ(rlib_strnchr(text, 'l', 5, &found), 0u);
    EXPECT_EQ(found, text + 2);
    EXPECT_EQ(rlib_strnchr(text, 'o', 4, &found), 0u); // index max is compared too
    EXPECT_EQ(found, text + 4);
    EXPECT_EQ(rlib_strnchr(text, 'z', 9, &found), RLIB_E_NOT_FOUND); // stops at the NUL
    // A miss overwrites the pointer with null, so the earlier hit at text + 4 does not linger.
    EXPECT_EQ(found, nullptr);
    // The terminator itself can be searched for and is found at index 5.
    EXPECT_EQ(rlib_strnchr(text, '\0', 9, &found), 0u);
    EXPECT_EQ(found, text + 5);
    // A bound of 0 is refused outright, although index max would otherwise be compared.
    EXPECT_EQ(rlib_strnchr(text, 'h', 0, &found), RLIB_E_NULL);
    EXPECT_EQ(rlib_strnchr(text, 'h', 1, nullptr), RLIB_E_NULL);
}

TEST(RlibTest, CopyAndFill)
{
    char dst[8];
    std::memset(dst, '#', sizeof dst);
    // The size given to rlib_strcpy_s is that of the whole buffer, terminator included: 4 leaves
    // room for "hel" and the NUL, and the shortened copy is reported.
    EXPECT_EQ(rlib_strcpy_s(dst, 4, "hello"), RLIB_E_CUT);
    EXPECT_STREQ(dst, "hel");
    EXPECT_EQ(rlib_strcpy_s(dst, 8, "hello"), 0u);
    EXPECT_STREQ(dst, "hello");
    // With size 0 there is no room even for the terminator, so it is refused like a null
    // destination.
    EXPECT_EQ(rlib_strcpy_s(dst, 0, "x"), RLIB_E_NULL);
    EXPECT_EQ(rlib_strcpy_s(nullptr, 4, "x"), RLIB_E_NULL);

    std::memset(dst, '#', sizeof dst);
    // Here the bound counts characters without the terminator, so the destination needs n + 1
    // bytes: n = 3 writes "hel" plus a NUL in the fourth byte. The '#' in the fifth byte must
    // survive, which is why five bytes are compared by explicit length.
    EXPECT_EQ(rlib_strncpy(dst, "hello", 3), RLIB_STRNCPY_CUT);
    EXPECT_EQ(std::string(dst, 5), std::string("hel\0#", 5));
    EXPECT_EQ(rlib_strncpy(dst, "hi", 3), 0u);
    EXPECT_STREQ(dst, "hi");
    EXPECT_EQ(rlib_strncpy(dst, "hi", 0), RLIB_E_NULL);
    // A source of exactly n characters without terminator is not read past n.
    std::unique_ptr<char[]> exact(new char[3]{'a', 'b', 'c'});
    // All three characters arrive, yet the result is still "cut", because no terminator was seen
    // within n.
    EXPECT_EQ(rlib_strncpy(dst, exact.get(), 3), RLIB_STRNCPY_CUT);
    EXPECT_STREQ(dst, "abc");

    EXPECT_EQ(rlib_memset(dst, 'z', 3), 0u);
    EXPECT_EQ(std::string(dst, 3), "zzz");
    // A count of 0 is an error for rlib_memset but a successful no-op for rlib_memncpy, which
    // still rejects a null pointer in that case.
    EXPECT_EQ(rlib_memset(dst, 'z', 0), RLIB_E_NULL);
    EXPECT_EQ(rlib_memncpy(dst, "qq", 0), 0u);
    EXPECT_EQ(rlib_memncpy(dst, "qq", 2), 0u);
    // The third byte is left from the fill above and shows that exactly two bytes were copied.
    EXPECT_EQ(std::string(dst, 3), "qqz");
    EXPECT_EQ(rlib_memncpy(nullptr, "qq", 0), RLIB_E_NULL);

    alignas(4) uint32_t words[3] = {};
    // The length is in bytes, not words: 8 fills two words and leaves the third at 0.
    EXPECT_EQ(rlib_memsetlong(words, 0xA1B2C3D4u, 8), 0u);
    EXPECT_EQ(words[0], 0xA1B2C3D4u);
    EXPECT_EQ(words[1], 0xA1B2C3D4u);
    EXPECT_EQ(words[2], 0u);
    // The length must be a multiple of 4 and the address must be aligned to 4; 6 bytes and an
    // address one past an aligned word are both refused.
    EXPECT_EQ(rlib_memsetlong(words, 1, 6), RLIB_E_NULL);
    EXPECT_EQ(rlib_memsetlong(reinterpret_cast<char*>(words) + 1, 1, 4), RLIB_E_NULL);
}

TEST(RlibTest, IntegerParsers)
{
    struct Case {
        const char* s;
        int base;
        unsigned maxLen;
        int value;
        uint32_t result;
        // Characters between the start of the text and the returned end pointer, blanks, sign and
        // prefix included.
        int consumed;
    };
    // Base 0 picks the base from the prefix: "0x" gives hexadecimal, and a leading 0 gives octal,
    // so "017" is 1 * 8 + 7 = 15. Overflow clamps to the nearest int limit while the whole digit
    // run is still consumed, and the two directions return different codes. Base 36 uses the
    // letters up to z: "zz" is 35 * 36 + 35 = 1295. Text without digits gives 0 and success.
    const Case cases[] = {
        {" -0x1A", 0, 20, -26, 0, 6},
        {"99999999999", 10, 20, 2147483647, RLIB_E_RANGE, 11},
        {"-99999999999", 10, 20, -2147483647 - 1, RLIB_E_NULL, 12},
        {"017", 0, 20, 15, 0, 3},
        {"0x1A", 16, 20, 0, 0, 1}, // an explicit base skips no prefix
        {"zz!", 36, 20, 1295, 0, 2},
        {"12345", 10, 3, 123, 0, 3},
        {"-12345", 10, 3, -123, 0, 4}, // the sign does not count
        {"   7", 10, 3, 0, 0, 3},      // blanks used up the bound
        {"0x", 0, 1, 0, 0, 1},          // one character left: no prefix, the 0 is a digit
        {"", 10, 5, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // 99 is no row's expected value, so the rows expecting 0 prove that the value was written.
        int value = 99;
        const char* end = nullptr;
        EXPECT_EQ(rlib_strntol(&value, c.s, &end, c.base, c.maxLen), c.result) << c.s;
        EXPECT_EQ(value, c.value) << c.s;
        EXPECT_EQ(end - c.s, c.consumed) << c.s;
    }
    int v = 0;
    // Base 1 and base 37 lie just outside the accepted 2 to 36. The end pointer is optional, as
    // the null arguments here and below show.
    EXPECT_EQ(rlib_strntol(&v, "1", nullptr, 1, 5), RLIB_E_ARGUMENT);
    EXPECT_EQ(rlib_strntol(&v, "1", nullptr, 37, 5), RLIB_E_ARGUMENT);
    EXPECT_EQ(rlib_strntol(nullptr, "1", nullptr, 10, 5), RLIB_E_ARGUMENT);
    EXPECT_EQ(rlib_strntol(&v, nullptr, nullptr, 10, 5), RLIB_E_ARGUMENT);

    unsigned u = 0;
    // A minus sign negates modulo 2^32, so "-1" succeeds with 4294967295. Overflow clamps to the
    // same number, and only the return code tells the two apart.
    EXPECT_EQ(rlib_strntoul(&u, "-1", nullptr, 10, 5), 0u);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(rlib_strntoul(&u, "99999999999", nullptr, 10, 20), RLIB_E_RANGE);
    EXPECT_EQ(u, 4294967295u);
    // The prefix is recognised in either case, and the digits may mix cases: 15 * 16 + 15 = 255.
    EXPECT_EQ(rlib_strntoul(&u, "0XfF", nullptr, 0, 20), 0u);
    EXPECT_EQ(u, 255u);
    EXPECT_EQ(rlib_strntoul(&u, "1", nullptr, 1, 5), RLIB_E_ARGUMENT);
}

TEST(RlibTest, DecimalParser)
{
    struct Case {
        const char* s;
        unsigned maxLen;
        double value;
        int consumed;
    };
    // The parser stops at an exponent, so "3e5" is 3 with one character consumed. A second decimal
    // point is passed over and later digits keep adding to the fraction, which makes "1.2.5" equal
    // to 1.25 with all five characters consumed. A length of 0 yields 0 and consumes nothing.
    const Case cases[] = {
        {"  -12.5x", 20, -12.5, 7}, {"1.2.5", 20, 1.25, 5}, {"3e5", 20, 3.0, 1},
        {"123456", 3, 123.0, 3},    {"9", 0, 0.0, 0},       {"+.5", 20, 0.5, 3},
    };
    for (const auto& c : cases) {
        // 42 is no row's expected value, so the 0.0 of the empty-length row must come from the
        // call.
        double value = 42;
        const char* end = nullptr;
        EXPECT_EQ(rlib_strntod(&value, c.s, &end, c.maxLen), 0u) << c.s;
        EXPECT_DOUBLE_EQ(value, c.value) << c.s;
        EXPECT_EQ(end - c.s, c.consumed) << c.s;
    }
    double d;
    EXPECT_EQ(rlib_strntod(&d, nullptr, nullptr, 3), RLIB_E_ARGUMENT);
}

TEST(RlibTest, LiteralParser)
{
    struct Case {
        const char* text;
        unsigned long len;
        uint32_t result;
        // 0 means unsigned, 1 signed and 2 float; it tells how the 32 output bits are to be read.
        unsigned category;
        double value; // as the category reads it
    };
    // Result 0 means the parser reached the terminating NUL, and 1 means it used up len first,
    // which is still a success. A minus sign makes an integer signed, while a point or an exponent
    // makes it a float. The wrapping row is 2^32 + 1, whose low 32 bits are 1. Malformed text is
    // rejected as a whole: "018" has a digit outside octal, "5e" lacks exponent digits and "0x"
    // lacks any digits.
    const Case cases[] = {
        {"0x1F", 10, 0, 0, 31},
        {"X10", 10, 0, 0, 16},
        {"00x10", 10, 0, 0, 16},
        {"017", 10, 0, 0, 15},
        {"-12", 10, 0, 1, -12},
        {"+12", 10, 0, 0, 12},
        {"1.25", 10, 0, 2, 1.25},
        {"-0.5f", 10, 0, 2, -0.5},
        {"25e2", 10, 0, 2, 2500},
        {"25E-1", 10, 0, 2, 2.5},
        {"-3e1", 10, 0, 2, -30},
        {"12UL", 10, 0, 0, 12},
        {"12u", 10, 0, 0, 12},
        {"12l", 10, 0, 0, 12},
        {"0", 10, 0, 0, 0},
        {"0xFFFFFFFF", 20, 0, 0, 4294967295.0},
        {"0x100000001", 20, 0, 0, 1}, // wraps
        {"12", 2, 1, 0, 12},           // ran to len without a NUL
        {"12345", 3, 1, 0, 123},
        {"1.2.3", 10, RLIB_E_RANGE, 0, 0},
        {"1-2", 10, RLIB_E_RANGE, 0, 0},
        {"12,5", 10, RLIB_E_RANGE, 0, 0},
        {"0x", 10, RLIB_E_RANGE, 0, 0},
        {"0xG", 10, RLIB_E_RANGE, 0, 0},
        {"018", 10, RLIB_E_RANGE, 0, 0},
        {"e5", 10, RLIB_E_RANGE, 0, 0},
        {"5e", 10, RLIB_E_RANGE, 0, 0},
        {"", 10, RLIB_E_RANGE, 0, 0},
        {"-", 10, RLIB_E_RANGE, 0, 0},
        {"0x1Ff", 10, 0, 0, 511}, // in hexadecimal an F is a digit, not a suffix
    };
    for (const auto& c : cases) {
        // These two seeds mark the outputs as untouched; the failure branch below expects to find
        // them unchanged.
        uint32_t bits = 0xDEADBEEF;
        unsigned category = 9;
        const uint32_t r = rlib_str2value(&bits, &category, c.text, c.len);
        EXPECT_EQ(r, c.result) << c.text;
        // The top bit marks a failure. Testing for any nonzero result instead would wrongly skip
        // the rows that return 1.
        if ((r & 0x80000000u) != 0) {
            EXPECT_EQ(category, 9u) << c.text;
            EXPECT_EQ(bits, 0xDEADBEEFu) << c.text;
            continue;
        }
        EXPECT_EQ(category, c.category) << c.text;
        float f;
        // The float is delivered as its raw bit pattern, so it is copied out bytewise rather than
        // converted from an integer.
        std::memcpy(&f, &bits, 4);
        // For -12 the bits are 0xFFFFFFF4: read as unsigned they would be 4294967284, and only the
        // cast through int32_t gives -12 back.
        const double got = category == 0 ? double(bits) : category == 1 ? double(int32_t(bits)) : double(f);
        EXPECT_FLOAT_EQ(got, c.value) << c.text;
    }
    unsigned category;
    EXPECT_EQ(rlib_str2value(nullptr, &category, "7", 1), 1u); // value may be null
    EXPECT_EQ(rlib_str2value(nullptr, nullptr, "7", 1), RLIB_E_ARGUMENT);
    EXPECT_EQ(rlib_str2value(nullptr, &category, nullptr, 1), RLIB_E_ARGUMENT);
    EXPECT_EQ(rlib_str2value(nullptr, &category, "7", 0), RLIB_E_ARGUMENT);
}

TEST(RlibTest, LiteralToVariant)
{
    struct Case {
        const char* text;
        uint32_t type;
        CATEGORY_RLIB_TYPE category;
    };
    const Case cases[] = {
        {"0x10", RVariant::UINT, CATEGORY_RLIB_UINT},
        {"-7", RVariant::SINT, CATEGORY_RLIB_SINT},
        {"2.5", RVariant::FLOAT, CATEGORY_RLIB_FLOAT},
    };
    for (const auto& c : cases) {
        // The variant starts out as text, so a successful parse must replace its type as well as
        // its value.
        RVariant out("before", 1024);
        CATEGORY_RLIB_TYPE category = CATEGORY_RLIB_SINT;
        EXPECT_EQ(rlib_str2RVariant(&out, &category, c.text, 16), 0u) << c.text;
        EXPECT_EQ(out.getType(), c.type) << c.text;
        EXPECT_EQ(category, c.category) << c.text;
    }
    RVariant out(5);
    CATEGORY_RLIB_TYPE category = CATEGORY_RLIB_UINT;
    // Hexadecimal letters count as digits only after a prefix, so "bad" is not a number.
    EXPECT_EQ(rlib_str2RVariant(&out, &category, "bad", 3), RLIB_E_RANGE);
    EXPECT_EQ(out.toInt32(), 5); // unchanged on failure
    EXPECT_EQ(rlib_str2RVariant(nullptr, &category, "1", 1), RLIB_E_ARGUMENT);
    EXPECT_EQ(rlib_str2RVariant(&out, nullptr, "1", 1), RLIB_E_ARGUMENT);
}

TEST(RlibTest, ByteOrder)
{
    struct Case {
        int size;
        uint32_t result;
        std::string after;
    };
    // Only the first size bytes are reversed, and the rest of the eight must stay. Sizes other
    // than 1, 2, 4 and 8 are refused without touching the buffer.
    const Case cases[] = {
        {1, 0, std::string("\x11\x22\x33\x44\x55\x66\x77\x88", 8)},
        {2, 0, std::string("\x22\x11\x33\x44\x55\x66\x77\x88", 8)},
        {4, 0, std::string("\x44\x33\x22\x11\x55\x66\x77\x88", 8)},
        {8, 0, std::string("\x88\x77\x66\x55\x44\x33\x22\x11", 8)},
        {3, RLIB_E_ARGUMENT, std::string("\x11\x22\x33\x44\x55\x66\x77\x88", 8)},
        {0, RLIB_E_ARGUMENT, std::string("\x11\x22\x33\x44\x55\x66\x77\x88", 8)},
    };
    for (const auto& c : cases) {
        unsigned char b[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
        EXPECT_EQ(rlib_swapEndian(b, c.size), c.result) << c.size;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 8), c.after) << c.size;
    }

    struct ArrayCase {
        unsigned count;
        unsigned short element;
        uint32_t result;
        std::string after;
    };
    // The count is in bytes, not elements: 6 bytes of 2-byte elements make three swaps. With 7
    // bytes of 4-byte elements only one whole element fits.
    const ArrayCase arrays[] = {
        {6, 2, 0, std::string("\x02\x01\x04\x03\x06\x05\x07", 7)},
        {7, 4, 0, std::string("\x04\x03\x02\x01\x05\x06\x07", 7)}, // short tail untouched
        {7, 1, 0, std::string("\x01\x02\x03\x04\x05\x06\x07", 7)},
        {0, 4, 0, std::string("\x01\x02\x03\x04\x05\x06\x07", 7)},
        {6, 3, RLIB_E_ARGUMENT, std::string("\x01\x02\x03\x04\x05\x06\x07", 7)},
    };
    for (const auto& c : arrays) {
        // Seven bytes are checked even where the count is 6, so a write past the count would show
        // in the last one.
        unsigned char b[7] = {1, 2, 3, 4, 5, 6, 7};
        EXPECT_EQ(rlib_swapEndianArray(b, c.count, c.element), c.result) << c.count << "/" << c.element;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 7), c.after) << c.count << "/" << c.element;
    }
    EXPECT_EQ(rlib_swapEndianArray(nullptr, 4, 2), RLIB_E_ARGUMENT);

    EXPECT_EQ(R_CONSTANT_UINT(7u), 7u);
    EXPECT_STREQ(R_CONSTANT_STRING("k"), "k");
}

} // namespace

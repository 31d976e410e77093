/*
 * Pins down a small printf-like formatter in narrow and wide forms, including where it differs
 * from the standard one. A helper formats into a marked buffer and returns status, text and count
 * together, so a table of cases can be compared in one loop.
 */
#include "platform/codec/rlib_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {
struct Formatted {
    unsigned int result;
    std::string text;
    unsigned int written;
};

template <typename... A>
Formatted fmt(unsigned int size, const char* format, A... args)
{
    char buf[64];
    // The filler makes a missing terminator visible, as stray marks would then follow the text.
    std::fill(std::begin(buf), std::end(buf), '#');
    unsigned int written = 999;
    unsigned int r = rlib_snprintf(buf, size, &written, format, args...);
    return {r, std::string(buf), written};
}
}  // namespace

TEST(RlibFormatTest, ConversionsFlagsAndWidths)
{
    struct Case {
        Formatted got;
        const char* want;
    };
    // The size includes the terminator, so 4 leaves "123" of 12345, and cutting is still a
    // success. Zero fill wins over left alignment, %c ignores its width, null text counts as
    // empty, and an unknown conversion prints its own character.
    const Case cases[] = {
        {fmt(4, "%d", 12345), "123"},
        {fmt(32, "%05d", -42), "-0042"},
        {fmt(32, "%-4x|", 255), "ff  |"},
        {fmt(32, "%X", 255), "FF"},
        {fmt(32, "%+d", 7), "+7"},
        {fmt(32, "%+d", -7), "-7"},
        {fmt(32, "%3s", static_cast<const char*>(nullptr)), "   "},
        {fmt(32, "%-3s|%3s", "a", "b"), "a  |  b"},
        {fmt(32, "%03s", "a"), "  a"},
        {fmt(32, "%-05d|", 3), "00003|"},
        {fmt(32, "%d %u", INT_MIN, 4294967295u), "-2147483648 4294967295"},
        {fmt(32, "%5c|%%", 'z'), "z|%"},
        {fmt(32, "%f %5.2f", 1.5, 2.5), "f .2f"},
        {fmt(32, "abc%"), "abc"},
        {fmt(32, ""), ""},
        {fmt(1, "xyz"), ""},
        {fmt(6, "%10d", 1), "     "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.result, 0u);
        EXPECT_EQ(c.got.text, c.want);
        // The count is what was stored, not the length the full text would have needed.
        EXPECT_EQ(c.got.written, std::string(c.want).size()) << c.want;
    }
}

TEST(RlibFormatTest, RefusesMissingBufferFormatOrSize)
{
    char buf[4] = "abc";
    EXPECT_EQ(rlib_snprintf(nullptr, 4, nullptr, "x"), 0x80000000u);
    EXPECT_EQ(rlib_snprintf(buf, 4, nullptr, nullptr), 0x80000000u);
    EXPECT_EQ(rlib_snprintf(buf, 0, nullptr, "x"), 0x80000000u);
    EXPECT_STREQ(buf, "abc");
}

TEST(RlibFormatTest, WideFormsTakeWideTextAndCharacters)
{
    wchar_t buf[16];
    unsigned int written = 0;
    // Here %s takes wide text. The count is 1 + 3 + 1 + 4 = 9 characters, not bytes.
    EXPECT_EQ(rlib_wsnprintf(buf, 16, &written, L"%c%-3s|%04x", L'\u00e9', L"ab", 0xBEu), 0u);
    EXPECT_EQ(std::wstring(buf), L"\u00e9ab |00be");
    EXPECT_EQ(written, 9u);
    EXPECT_EQ(rlib_wsnprintf(buf, 3, &written, L"%d", 12345), 0u);
    EXPECT_EQ(std::wstring(buf), L"12");
}

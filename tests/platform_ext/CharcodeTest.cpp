/*
 * Checks the two converters between UTF-8 and UTF-16 through tables of inputs, destination sizes
 * and expected output. A helper runs the UTF-8 direction into a guarded buffer and cuts what was
 * stored at the first zero; the other direction does the same inline. Results count the
 * terminating zero, and 0 means failure, though the part that fitted is still stored and
 * terminated.
 */
#include "platform/text/Charcode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Units = std::vector<unsigned short>;

struct ToUtf16 {
    unsigned int result;
    Units stored;  // up to and including the first 0
};

ToUtf16 toUtf16(const std::string& in, unsigned int dstUnits)
{
    // One guard unit lies beyond the size passed in, so a write past the end changes 0xEEEE.
    Units dst(dstUnits + 1, 0xEEEE);
    unsigned int r = Charcode_Utf8toUtf16(in.data(), static_cast<unsigned int>(in.size()), dst.data(), dstUnits);
    Units stored;
    for (unsigned int i = 0; i < dstUnits; ++i) {
        stored.push_back(dst[i]);
        if (dst[i] == 0) break;
    }
    EXPECT_EQ(dst[dstUnits], 0xEEEE) << "written past the destination";
    return {r, stored};
}
}  // namespace

TEST(CharcodeTest, Utf8ToUtf16)
{
    struct Case {
        std::string in;
        unsigned int dstUnits;
        unsigned int result;
        Units stored;
    };
    // "a\xC3\xA9" becomes 0x61, 0xE9 and the terminator, hence 3. With room for 2 units the call
    // returns 0 but leaves 0x61 and a zero.
    const Case cases[] = {
        {"a\xC3\xA9", 8, 3, {0x61, 0xE9, 0}},
        {"a\xC3\xA9", 2, 0, {0x61, 0}},
        {"a\xC3\xA9", 3, 3, {0x61, 0xE9, 0}},
        {"\xF0\x9F\x98\x80", 8, 3, {0xD83D, 0xDE00, 0}},
        {"\xF0\x9F\x98\x80z", 3, 0, {0xD83D, 0xDE00, 0}},
        {std::string("ab\0cd", 5), 8, 3, {0x61, 0x62, 0}},
        {"\x80\xFE\xFFx", 8, 2, {0x78, 0}},          // stray bytes carry nothing
        {"\xE2\x82x\xC3", 8, 2, {0x78, 0}},          // cut-short sequences are dropped
        {"\xF8\x88\x80\x80\x80y", 8, 2, {0x79, 0}},  // five bytes beyond Unicode
        {"", 1, 1, {0}},
    };
    for (const Case& c : cases) {
        const ToUtf16 got = toUtf16(c.in, c.dstUnits);
        EXPECT_EQ(got.result, c.result) << c.in;
        EXPECT_EQ(got.stored, c.stored) << c.in;
    }
    EXPECT_EQ(Charcode_Utf8toUtf16("a\xC3\xA9", 3, nullptr, 0), 3u);  // measure only
    EXPECT_EQ(Charcode_Utf8toUtf16(nullptr, 3, nullptr, 0), 0u);
    // A null destination only measures when its size is 0; with size 4 the call fails.
    EXPECT_EQ(Charcode_Utf8toUtf16("a", 1, nullptr, 4), 0u);
}

TEST(CharcodeTest, Utf16ToUtf8)
{
    struct Case {
        Units in;
        unsigned int dstBytes;
        unsigned int result;
        std::string stored;
    };
    const Case cases[] = {
        {{0xD83D, 0xDE00}, 8, 5, "\xF0\x9F\x98\x80"},
        {{0xD83D}, 8, 0, ""},
        {{0x41, 0xD83D, 0x42}, 8, 0, ""},
        {{0xDE00, 0x41}, 8, 2, "A"},  // a lone low surrogate is skipped
        {{0x41, 0x20AC}, 4, 0, "A"},
        {{0x41, 0x20AC}, 5, 5, "A\xE2\x82\xAC"},
        {{0x41, 0, 0x42}, 8, 2, "A"},
    };
    for (const Case& c : cases) {
        std::string dst(c.dstBytes + 1, '\x7F');
        unsigned int r = Charcode_Utf16toUtf8(c.in.data(), static_cast<unsigned int>(c.in.size()), &dst[0], c.dstBytes);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(std::string(dst.c_str()), c.stored);
        EXPECT_EQ(dst[c.dstBytes], '\x7F') << "written past the destination";
    }
    // Four UTF-8 bytes plus the terminator make 5.
    const unsigned short pair[] = {0xD83D, 0xDE00, 0};
    EXPECT_EQ(Charcode_Utf16toUtf8(pair, 3, nullptr, 0), 5u);
}

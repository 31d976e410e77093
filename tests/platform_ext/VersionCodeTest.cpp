/*
 * Checks the packing of a version into 32 bits, its unpacking and its text form. The first test
 * feeds each encoded result straight into the formatter, and the second decodes fixed values and
 * confirms that a refusal leaves the outputs alone.
 */
#include "platform/codec/rlib_version.h"

#include <gtest/gtest.h>

#include <string>

TEST(VersionCodeTest, EncodeAndFormat)
{
    struct Case {
        uint32_t type, major, minor, patch;
        char letter;
        unsigned int result;
        uint32_t code;
        const char* text;
    };
    // In 0x56011701 the bytes are 'V', major 1, 0x17 = 2 * 10 + 3, and letter 1 for 'b'. Minor and
    // patch share a byte as decimal digits, so 10 is refused. Letter 'a' is left out of the text.
    const Case cases[] = {
        {1, 1, 2, 3, 'B', 0, 0x56011701, "V1.23b"},
        {0, 1, 2, 3, 'a', 0, 0x52011700, "R1.23"},
        {1, 255, 9, 9, 'z', 0, 0x56FF6319, "V255.99z"},
        {1, 1, 10, 0, 'a', 0x80000000, 0, "V?.???"},
        {1, 1, 0, 10, 'a', 0x80000000, 0, "V?.???"},
        {2, 1, 0, 0, 'a', 0x80000000, 0, "V?.???"},
        {1, 256, 0, 0, 'a', 0x80000000, 0, "V?.???"},
        {1, 1, 0, 0, '1', 0x80000000, 0, "V?.???"},
    };
    for (const Case& c : cases) {
        // A refused encode must overwrite this with 0, which the formatter then refuses too.
        uint32_t code = 12345;
        EXPECT_EQ(rlib_encodeVersion(&code, c.type, c.major, c.minor, c.patch, c.letter), c.result);
        EXPECT_EQ(code, c.code);
        char text[16];
        EXPECT_EQ(rlib_makeVersionString(text, sizeof text, code), c.result);
        EXPECT_STREQ(text, c.text);
    }
    EXPECT_EQ(rlib_encodeVersion(nullptr, 1, 1, 1, 1, 'a'), 0x80000000u);
}

TEST(VersionCodeTest, DecodeChecksEveryField)
{
    int isV = -1;
    uint32_t major = 0, minor = 0, patch = 0;
    char letter = 0;
    EXPECT_EQ(rlib_decodeVersion(&isV, &major, &minor, &patch, &letter, 0x56011701), 0u);
    EXPECT_EQ(isV, 1);
    EXPECT_EQ(major, 1u);
    EXPECT_EQ(minor, 2u);
    EXPECT_EQ(patch, 3u);
    EXPECT_EQ(letter, 'b');
    EXPECT_EQ(rlib_decodeVersion(nullptr, nullptr, nullptr, nullptr, nullptr, 0x52000000), 0u);
    // 0x64 is 100, past 99, and 0x1A is 26, past 'z' at 25.
    for (uint32_t bad : {0u, 0x5601FF00u, 0x56016400u, 0x57010000u, 0x5601001Au}) {
        major = 77;
        EXPECT_EQ(rlib_decodeVersion(&isV, &major, &minor, &patch, &letter, bad), 0x80000000u) << std::hex << bad;
        EXPECT_EQ(major, 77u) << "outputs untouched";
    }
}

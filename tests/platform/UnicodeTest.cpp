/*
 * Checks the conversion from UTF-16 to UTF-8 in lenient and strict mode and at the end of the
 * output buffer. Lenient mode puts U+FFFD in place of an unpaired surrogate, while strict mode
 * throws. One helper goes through toUtf8 and compares bytes; the other calls utf16to8 directly
 * with an output size of its choice and turns a thrown error into text.
 */
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Pexa::Unicode::toUtf8;
using Pexa::Unicode::details::utf16to8;

namespace {

std::vector<uint8_t> lenient(const std::u16string& in)
{
    const std::string s = toUtf8(in, utf16to8, false);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Returns the message of the runtime_error, or an empty string if nothing was thrown. Other
// exception types pass through and fail the test.
std::string errorOf(const std::u16string& in, std::size_t outSize, bool strict)
{
    std::vector<uint8_t> out(outSize);
    const auto* u = reinterpret_cast<const uint16_t*>(in.data());
    try {
        utf16to8(u, u + in.size(), out.data(), out.data() + out.size(), strict);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

struct Case {
    std::u16string in;
    std::vector<uint8_t> out;
};

TEST(UnicodeTest, LenientConversionTable)
{
    // The fifth row sits on the length limits: U+007F is the last one-byte character, U+07FF the
    // last with two and U+FFFF the last with three. The pair D83D DE00 decodes as 0x10000 + 0x3D *
    // 0x400 + 0x200 = 0x1F600.
    const Case cases[] = {
        {u"abc", {0x61, 0x62, 0x63}},
        {u"", {}},
        {u"\u00E9", {0xC3, 0xA9}},
        {u"\u20AC", {0xE2, 0x82, 0xAC}},
        {u"\u007F\u0080\u07FF\u0800\uFFFF", {0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}},
        {{0xD83D, 0xDE00}, {0xF0, 0x9F, 0x98, 0x80}},
        {{0xDBFF, 0xDFFF}, {0xF4, 0x8F, 0xBF, 0xBF}},
        {{0xDC00}, {0xEF, 0xBF, 0xBD}},
        {{0x61, 0xD800}, {0x61, 0xEF, 0xBF, 0xBD}},
        // A lone high surrogate is replaced on its own; what follows it survives.
        {{0xD800, 0x41}, {0xEF, 0xBF, 0xBD, 0x41}},
        {{0xD800, 0xD83D, 0xDE00}, {0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80}},
        {{0xD800, 0xD800}, {0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lenient(c.in), c.out) << "input of " << c.in.size() << " units";
    }
}

TEST(UnicodeTest, StrictModeRejectsInvalidUnits)
{
    EXPECT_EQ(toUtf8(u"\u20AC", utf16to8, true), "\xE2\x82\xAC");
    // Covers a low surrogate alone, a high one at the end of input and a high one followed by an
    // ordinary character.
    for (std::u16string bad : {std::u16string{0xDC00}, std::u16string{0xD800}, std::u16string{0xD800, 0x41}}) {
        const std::string e = errorOf(bad, 16, true);
        EXPECT_NE(e.find(": Illegal character found.\n[File] "), std::string::npos) << e;
        EXPECT_NE(e.find("Unicode.cpp\n[Line] "), std::string::npos) << e;
        // Searching backwards from position 0 can match only at the start, so this requires the
        // message to begin with the exception's type name.
        EXPECT_EQ(e.rfind(typeid(std::runtime_error).name(), 0), 0u) << e;
    }
}

TEST(UnicodeTest, OutputBound)
{
    const std::u16string abc = u"abc";
    uint8_t out[2] = {};
    const auto* u = reinterpret_cast<const uint16_t*>(abc.data());
    // A buffer that is exactly full ends the conversion quietly with the number of bytes written,
    // even in strict mode.
    EXPECT_EQ(utf16to8(u, u + 3, out, out + 2, true), 2u);
    EXPECT_EQ(out[0], 0x61);
    EXPECT_EQ(out[1], 0x62);
    EXPECT_EQ(utf16to8(u, u + 3, out, out, true), 0u);

    // When some room is left but too little for the next character, here two bytes for three, both
    // modes throw instead of writing part of it.
    for (bool strict : {false, true}) {
        EXPECT_NE(errorOf(u"\u20AC", 2, strict).find("Cannot add characters to buffer, output is too small."),
                  std::string::npos);
    }
    // The replacement character needs three bytes too.
    EXPECT_NE(errorOf(std::u16string{0xDC00}, 2, false).find("output is too small"), std::string::npos);
}

} // namespace

#include "platform/codec/rlib_sjis.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Preference among codes that decode to the same code point: JIS X 0208 first, then the
// NEC special characters (lead 0x87), the IBM extensions (0xFA-0xFC), and last the
// NEC-selected IBM extensions (0xED-0xEE); the lowest code within a group.
int group(unsigned int code)
{
    const unsigned int lead = code >> 8;
    if (lead == 0x87) return 1;
    if (lead >= 0xFA && lead <= 0xFC) return 2;
    if (lead >= 0xED && lead <= 0xEE) return 3;
    return 0;
}

std::vector<unsigned int> allDoubleByteCodes()
{
    std::vector<unsigned int> codes;
    for (unsigned int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF) continue;
        for (unsigned int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail != 0x7F) codes.push_back(lead << 8 | trail);
        }
    }
    return codes;
}

}  // namespace

TEST(SjisTest, FixedPoints)
{
    const std::pair<unsigned int, unsigned int> forward[] = {
        {0x82A0, 0x3042}, {0x41, 0x41},     {0xA1, 0xFFFD},   {0xDF, 0xFFFD},   {0x80, 0xFFFD},
        {0x8160, 0xFF5E}, {0x815F, 0xFF3C}, {0xF040, 0xE000}, {0xF9FC, 0xE757}, {0x8140, 0x3000},
        {0x817F, 0xFFFD}, {0x8240, 0},      {0xA0A1, 0xFFFD}, {0xFD40, 0xFFFD}, {0x10000 | 0x82A0, 0xFFFD},
    };
    for (const auto& [code, cp] : forward) {
        EXPECT_EQ(rlib_sjis2unicode(code), cp) << std::hex << code;
    }
    const std::pair<unsigned int, unsigned int> reverse[] = {
        {0xFF61, 0xA1}, {0xFF9F, 0xDF}, {0x301C, 0},      {0x41, 0x41},     {0x3042, 0x82A0},
        {0xE757, 0xF9FC}, {0xFFE2, 0x81CA}, {0x2252, 0x81E0}, {0x2160, 0x8754}, {0x2170, 0xFA40},
        {0x10000, 0},   {0x00A5, 0},
    };
    for (const auto& [cp, code] : reverse) {
        EXPECT_EQ(rlib_unicode2sjis(cp), code) << std::hex << cp;
    }
}

TEST(SjisTest, EveryAssignedCodeRoundTripsToItsPreferredCode)
{
    std::map<unsigned int, std::vector<unsigned int>> codesOf;
    for (unsigned int code : allDoubleByteCodes()) {
        const unsigned int cp = rlib_sjis2unicode(code);
        ASSERT_NE(cp, 0xFFFDu) << std::hex << code;
        if (cp != 0) codesOf[cp].push_back(code);
    }
    EXPECT_EQ(codesOf.size(), 9206u);
    size_t duplicated = 0;
    for (const auto& [cp, codes] : codesOf) {
        unsigned int best = codes.front();
        for (unsigned int c : codes) {
            if (group(c) < group(best)) best = c;  // codes ascend, so ties keep the lowest
        }
        duplicated += codes.size() > 1 ? 1 : 0;
        EXPECT_EQ(rlib_unicode2sjis(cp), best) << std::hex << cp;
    }
    EXPECT_EQ(duplicated, 396u);
    // And the reverse table holds nothing the forward table does not give back.
    for (unsigned int cp = 0x80; cp <= 0xFFFF; ++cp) {
        const unsigned int code = rlib_unicode2sjis(cp);
        if (code == 0 || (cp >= 0xFF61 && cp <= 0xFF9F)) continue;
        ASSERT_EQ(rlib_sjis2unicode(code), cp) << std::hex << cp;
    }
}

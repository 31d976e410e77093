/*
 * Checks two character value classes, RChar for values up to 0xFF and RUnicode for code points up
 * to 0x10FFFF, across construction, conversion, classification and comparison. A value that does
 * not fit is replaced, by 0x20 in RChar and by U+FFFD in RUnicode. Templated helpers run one
 * decode on either class and gather its result code, stored value and consumed byte count for
 * comparison in a single line. In these tests a result with the top bit set marks a failure.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/text/RChar.h"
#include "platform/text/RUnicode.h"

using RLIB::RChar;
using RLIB::RUnicode;

namespace {
using Bytes = std::vector<unsigned char>;

struct Decoded {
    unsigned int result;
    uint32_t value;
    unsigned int used;
};

// The size is passed apart from the bytes so that a case can announce fewer bytes than it
// supplies, down to 0.
template <typename C>
Decoded utf8(const Bytes& in, unsigned int size)
{
    // Starting from '?' shows whether a failed decode replaced the value or left it alone, and 99
    // shows whether the count was written.
    C c(static_cast<unsigned int>('?'));
    unsigned int used = 99;
    unsigned int r = c.fromUTF8(in.data(), size, &used);
    return {r, c.get(), used};
}

template <typename C>
Decoded utf16be(const Bytes& in, unsigned int size)
{
    C c(static_cast<unsigned int>('?'));
    unsigned int used = 99;
    unsigned int r = c.fromUTF16BE(in.data(), size, &used);
    return {r, c.get(), used};
}

// The checks fail inside this helper, so the caller's line is passed along to identify the case.
void expectDecoded(const Decoded& got, unsigned int result, uint32_t value, unsigned int used, int line)
{
    EXPECT_EQ(got.result, result) << "line " << line;
    EXPECT_EQ(got.value, value) << "line " << line;
    EXPECT_EQ(got.used, used) << "line " << line;
}
// Has to be a macro: __LINE__ expands where the macro is used, whereas inside the function it
// would be the same for every case.
#define EXPECT_DECODED(got, r, v, u) expectDecoded(got, r, v, u, __LINE__)
}  // namespace

TEST(CharValueTest, ConstructionReplacesWhatTheClassCannotHold)
{
    // A plain char is taken as ASCII only, so 0xE9 is replaced, while the same value given as a
    // wide character fits and is kept.
    EXPECT_EQ(RChar(static_cast<char>(0xE9)).get(), 0x20);
    EXPECT_EQ(RChar(L'\u00e9').get(), 0xE9);
    EXPECT_EQ(RChar(L'\u20ac').get(), 0x20);
    EXPECT_EQ(RChar('A').get(), 'A');
    EXPECT_EQ(RUnicode(static_cast<char>(0xE9)).get(), 0xFFFDu);
    EXPECT_EQ(RUnicode(0x10FFFFu).get(), 0x10FFFFu);
    EXPECT_EQ(RUnicode(0x110000u).get(), 0xFFFDu);
    EXPECT_TRUE(RChar().isNull());
    EXPECT_TRUE(RUnicode().isNull());

    RChar c;
    EXPECT_EQ(c.fromLatin1(static_cast<char>(0x80)), 0x80000007u);
    EXPECT_EQ(c.fromAscii(static_cast<char>(0xFF)), 0x80000003u);
    // The failed calls above still changed the object: it held null before and now holds the
    // replacement.
    EXPECT_EQ(c.get(), 0x20);
    EXPECT_EQ(c.set(255), 0u);
    EXPECT_EQ(c.set(256), 0x80000007u);
    EXPECT_EQ(c.fromMBCS(nullptr, 0), 0x80000008u);
    RUnicode u;
    EXPECT_EQ(u.fromLatin1(static_cast<char>(0x80)), 0x80000007u);
    EXPECT_EQ(u.fromAscii('x'), 0u);
    // 0x110000 needs a wchar_t of more than 16 bits; it is one past the last code point.
    EXPECT_EQ(u.fromWChar(static_cast<wchar_t>(0x110000)), 0x80000007u);
    EXPECT_EQ(u.get(), 0xFFFDu);
}

TEST(CharValueTest, WideCharacterPairs)
{
    unsigned int used = 0;
    RUnicode u;
    // The result 6 is a success that says two units were combined into one character.
    EXPECT_EQ(u.fromWChar(static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00), &used), 6u);
    EXPECT_EQ(u.get(), 0x1F600u);
    EXPECT_EQ(used, 2u);
    // 'A' does not start a pair, so the second unit is ignored and only one counts as used.
    EXPECT_EQ(u.fromWChar(L'A', static_cast<wchar_t>(0xDE00), &used), 0u);
    EXPECT_EQ(u.get(), 0x41u);
    EXPECT_EQ(used, 1u);
    RChar c;
    // The pair is still recognised and consumed, with the same result 6, although RChar cannot
    // hold the character and stores the replacement. The result alone therefore does not tell that
    // the value was kept.
    EXPECT_EQ(c.fromWChar(static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00), &used), 6u);
    EXPECT_EQ(c.get(), 0x20);
    EXPECT_EQ(used, 2u);
    wchar_t hi = 0, lo = 1;
    // A 32-bit wchar_t holds the whole code point in the first unit; the second is cleared to 0
    // from its seed of 1.
    EXPECT_EQ(RUnicode(0x1F600u).toWChar(hi, lo, &used), 0u);
    EXPECT_EQ(static_cast<uint32_t>(hi), 0x1F600u);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(used, 1u);
}

TEST(CharValueTest, DecodeUtf8)
{
    EXPECT_DECODED(utf8<RUnicode>({0xE2, 0x82, 0xAC}, 3), 0u, 0x20ACu, 3u);
    // A byte that cannot start a sequence consumes just itself, so a caller can go on with the
    // next byte.
    EXPECT_DECODED(utf8<RUnicode>({0xC0, 0x80}, 2), 0x80000005u, 0xFFFDu, 1u);
    // Input that ends inside a sequence consumes nothing, which lets a caller retry with more
    // bytes, but the value is replaced all the same.
    EXPECT_DECODED(utf8<RUnicode>({0xE2, 0x82}, 2), 0x80000004u, 0xFFFDu, 0u);
    EXPECT_DECODED(utf8<RUnicode>({0x41}, 0), 0x80000004u, 0xFFFDu, 0u);
    EXPECT_DECODED(utf8<RUnicode>({0xFF}, 1), 0x80000005u, 0xFFFDu, 1u);
    // A bad continuation byte costs only the lead byte; the bytes after it remain to be decoded.
    EXPECT_DECODED(utf8<RUnicode>({0xE2, 0x00, 0xAC}, 3), 0x80000005u, 0xFFFDu, 1u);
    // The payload bits are 0, 1 and 1, giving 1 * 64 + 1 = 0x41, which a single byte could have
    // expressed.
    EXPECT_DECODED(utf8<RUnicode>({0xE0, 0x81, 0x81}, 3), 0u, 0x41u, 3u);  // overlong accepted
    // Four well-formed bytes that decode to 0x110000: the sequence is consumed in full and then
    // refused for its value. The six-byte form below goes the same way.
    EXPECT_DECODED(utf8<RUnicode>({0xF4, 0x90, 0x80, 0x80}, 4), 0x80000007u, 0xFFFDu, 4u);
    EXPECT_DECODED(utf8<RUnicode>({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, 6), 0x80000007u, 0xFFFDu, 6u);
    EXPECT_DECODED(utf8<RChar>({0xC3, 0xA9}, 2), 0u, 0xE9u, 2u);
    EXPECT_DECODED(utf8<RChar>({0xE2, 0x82, 0xAC}, 3), 0x80000007u, 0x20u, 3u);
    RUnicode u(0x41u);
    // A null input is refused before anything is changed, so the object keeps 0x41.
    EXPECT_EQ(u.fromUTF8(nullptr, 3, nullptr), 0x80000001u);
    EXPECT_EQ(u.get(), 0x41u);
}

TEST(CharValueTest, DecodeUtf16)
{
    EXPECT_DECODED(utf16be<RUnicode>({0xD8, 0x3D, 0xDE, 0x00}, 4), 0u, 0x1F600u, 4u);
    EXPECT_DECODED(utf16be<RUnicode>({0xDE, 0x00}, 2), 0x80000005u, 0xFFFDu, 1u);
    // Half a pair consumes nothing and, unlike truncated UTF-8, leaves the old value in place.
    EXPECT_DECODED(utf16be<RUnicode>({0xD8, 0x3D}, 2), 0x80000004u, '?', 0u);
    EXPECT_DECODED(utf16be<RUnicode>({0x00}, 1), 0x80000004u, '?', 0u);
    EXPECT_DECODED(utf16be<RUnicode>({0x20, 0xAC}, 2), 0u, 0x20ACu, 2u);
    EXPECT_DECODED(utf16be<RChar>({0x00, 0xE9}, 2), 0u, 0xE9u, 2u);
    EXPECT_DECODED(utf16be<RChar>({0x20, 0xAC}, 2), 0x80000007u, 0x20u, 2u);
    // All four bytes are consumed even though the character does not fit, so decoding can continue
    // behind the pair.
    EXPECT_DECODED(utf16be<RChar>({0xD8, 0x3D, 0xDE, 0x00}, 4), 0x80000007u, 0x20u, 4u);
    RUnicode le;
    const unsigned char leBytes[] = {0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(le.fromUTF16LE(leBytes, 4, nullptr), 0u);
    EXPECT_EQ(le.get(), 0x1F600u);
}

TEST(CharValueTest, EncodeUtf8AndUtf16)
{
    unsigned char out[8] = {};
    unsigned int used = 99;
    EXPECT_EQ(RChar(L'\u00e9').toUTF8(out, 8, &used), 0u);
    EXPECT_EQ(Bytes(out, out + used), (Bytes{0xC3, 0xA9}));
    // 0xE9 needs two bytes; with room for one the call fails and reports 0 bytes used.
    EXPECT_EQ(RChar(L'\u00e9').toUTF8(out, 1, &used), 0x80000002u);
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(RChar('a').toUTF8(nullptr, 8, &used), 0x80000001u);

    const std::pair<uint32_t, Bytes> utf8Cases[] = {
        {0x41, {0x41}}, {0x7FF, {0xDF, 0xBF}}, {0x20AC, {0xE2, 0x82, 0xAC}}, {0x1F600, {0xF0, 0x9F, 0x98, 0x80}}};
    for (const auto& [cp, bytes] : utf8Cases) {
        EXPECT_EQ(RUnicode(cp).toUTF8(out, 8, &used), 0u);
        EXPECT_EQ(Bytes(out, out + used), bytes);
        // One byte less than needed must be refused at each encoded length; for 0x41 that means a
        // size of 0.
        EXPECT_EQ(RUnicode(cp).toUTF8(out, static_cast<unsigned int>(bytes.size() - 1), &used), 0x80000002u);
    }

    EXPECT_EQ(RUnicode(0x1F600u).toUTF16LE(out, 8, &used), 0u);
    EXPECT_EQ(Bytes(out, out + used), (Bytes{0x3D, 0xD8, 0x00, 0xDE}));
    // Two bytes would hold one surrogate, but a pair is written whole or not at all.
    EXPECT_EQ(RUnicode(0x1F600u).toUTF16LE(out, 2, &used), 0x80000002u);
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(RUnicode(0x20ACu).toUTF16BE(out, 2, &used), 0u);
    EXPECT_EQ(Bytes(out, out + used), (Bytes{0x20, 0xAC}));
    EXPECT_EQ(RChar(L'\u00e9').toUTF16BE(out, 2, &used), 0u);
    EXPECT_EQ(Bytes(out, out + 2), (Bytes{0x00, 0xE9}));
    EXPECT_EQ(RChar(L'\u00e9').toUTF16LE(out, 1, &used), 0x80000002u);
}

TEST(CharValueTest, ClassesCaseAndNarrowing)
{
    const RChar e(L'\u00e9');
    // 0xE9 counts as printable, yet the letter and case tests know only ASCII letters.
    EXPECT_TRUE(e.isPrint());
    EXPECT_FALSE(e.isAlphabet());
    EXPECT_FALSE(e.isLower());
    EXPECT_TRUE(RUnicode(0x3042u).isPrint());
    EXPECT_FALSE(RUnicode(0x3042u).isPunct());
    EXPECT_FALSE(RChar(static_cast<unsigned int>(0x7F)).isPrint());
    EXPECT_TRUE(RChar('\t').isBlank());
    EXPECT_TRUE(RUnicode(static_cast<unsigned int>('f')).isHexDigit());
    EXPECT_TRUE(RChar('!').isPunct());

    RChar a('a');
    // getUpperChar returns a changed copy and leaves the object alone, while toUpper changes the
    // object itself.
    EXPECT_EQ(a.getUpperChar().get(), 'A');
    EXPECT_EQ(a.get(), 'a');
    EXPECT_EQ(a.toUpper(), 0u);
    EXPECT_EQ(a.get(), 'A');
    // This capital letter has a lower-case form in Unicode, but toLower leaves it as it is.
    RUnicode big(0x1E9Eu);
    big.toLower();
    EXPECT_EQ(big.get(), 0x1E9Eu);

    char out = 0;
    // When the character does not fit the target set, the caller's fallback is written to the
    // output along with the error code.
    EXPECT_EQ(e.toAscii(out, '?'), 0x80000003u);
    EXPECT_EQ(out, '?');
    EXPECT_EQ(e.toLatin1(out, '?'), 0u);
    EXPECT_EQ(static_cast<unsigned char>(out), 0xE9);
    EXPECT_EQ(RUnicode(0xE9u).toLatin1(out, '?'), 0u);
    EXPECT_EQ(RUnicode(0x20ACu).toLatin1(out, '?'), 0x80000003u);
    EXPECT_EQ(out, '?');

    EXPECT_TRUE(RChar::isHighSurrogate(0xD800));
    EXPECT_TRUE(RUnicode::isLowSurrogate(0xDFFF));
    EXPECT_FALSE(RUnicode::isSurrogate(0xE000));
    EXPECT_TRUE(RUnicode(0xDC00u).isLowSurrogate());
    // 0xD8 is the upper byte of a surrogate, not a surrogate value, so it does not count as one.
    EXPECT_FALSE(RChar(static_cast<unsigned int>(0xD8)).isSurrogate());
    // Ordering follows the unsigned character value, 0xE9 over 0x61; a signed char would make the
    // first one negative.
    EXPECT_TRUE(RChar(L'\u00e9') > RChar('a'));
    EXPECT_TRUE(RUnicode(0x1F600u) > RUnicode(0xFFFFu));
}

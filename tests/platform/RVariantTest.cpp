/*
 * Checks the tagged value RVariant and the fixed-size element store RVariantArray built around it.
 * The value tests cover reading across kinds, the byte layout of heap blocks, size limits,
 * equality and deep copies. The array tests then pass RVariant objects in through setValue() and
 * out through getValue(), over memory owned by the array or supplied by the caller. Refused input
 * is part of the contract throughout, so result codes and the state left behind are checked
 * together.
 */
#include "platform/RVariant.h"
#include "platform/RVariantArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const unsigned char kBytes[] = {0xB0, 0xB1, 0xB2};

std::vector<unsigned char> blockOf(const unsigned char* payload, size_t payloadSize)
{
    // Copies the 8 header bytes in front of the payload as well, so the pointer must be the start
    // of a block's payload and not an address inside it.
    return std::vector<unsigned char>(payload - 8, payload + payloadSize);
}

// What every reader answers for each kind.
struct ReaderRow {
    const char* name;
    RVariant value;
    uint32_t type;
    int32_t i32;
    bool i32ok;
    uint32_t u32;
    bool u32ok;
    double f;
    bool fok;
    // Governs both toString() and getStringLength(), which succeed or fail together.
    bool hasString;
    // Counts the terminator, so "ab" gives 3.
    uint32_t strLen;
    bool binOk;
    uint32_t binLen;
};

TEST(RVariantTest, ReadersByKind)
{
    const ReaderRow rows[] = {
        {"SINT -1", RVariant(-1), RVariant::SINT, -1, true, 4294967295u, true, -1.0, true, false, 0, false, 0},
        {"UINT max", RVariant(4294967295u), RVariant::UINT, -1, true, 4294967295u, true, 4294967295.0, true, false,
         0, false, 0},
        {"FLOAT 1.5", RVariant(1.5f), RVariant::FLOAT, 0, false, 0, false, 1.5, true, false, 0, false, 0},
        {"STRING ab", RVariant("ab", 1024), RVariant::STRING, 0, false, 0, false, 0.0, false, true, 3, false, 0},
        {"BINARY 3", RVariant(kBytes, 3), RVariant::BINARY, 0, false, 0, false, 0.0, false, false, 0, true, 3},
        {"INVALID", RVariant(), RVariant::INVALID, 0, false, 0, false, 0.0, false, false, 0, false, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const RVariant& v = r.value;
        // The flag starts as the opposite of the expected answer, so a reader that never writes it
        // fails the check.
        bool ok = !r.i32ok;
        EXPECT_EQ(v.getType(), r.type);
        EXPECT_EQ(v.isValid(), r.type != RVariant::INVALID);
        EXPECT_EQ(v.toInt32(&ok), r.i32);
        EXPECT_EQ(ok, r.i32ok);
        ok = !r.u32ok;
        EXPECT_EQ(v.toUInt32(&ok), r.u32);
        EXPECT_EQ(ok, r.u32ok);
        ok = !r.fok;
        EXPECT_EQ(v.toFloat(&ok), static_cast<float>(r.f)); // UINT max reads 4294967296.0f
        EXPECT_EQ(ok, r.fok);
        EXPECT_EQ(v.toDouble(&ok), r.f);
        EXPECT_EQ(ok, r.fok);
        ok = !r.hasString;
        EXPECT_EQ(v.toString(&ok) != nullptr, r.hasString);
        EXPECT_EQ(ok, r.hasString);
        EXPECT_EQ(v.getStringLength(&ok), r.strLen);
        EXPECT_EQ(ok, r.hasString);
        ok = !r.binOk;
        EXPECT_EQ(v.toBinary(&ok) != nullptr, r.binOk);
        EXPECT_EQ(ok, r.binOk);
        EXPECT_EQ(v.getBinaryLength(&ok), r.binLen);
        EXPECT_EQ(ok, r.binOk);
        // Readers work without a flag too.
        EXPECT_EQ(v.toInt32(), r.i32);
    }
}

TEST(RVariantTest, ConstructorsWidenByType)
{
    // Signed sources are sign-extended and unsigned ones zero-extended: -2 becomes 0xFFFFFFFE,
    // while 0xFFFF stays 65535.
    EXPECT_EQ(RVariant(static_cast<short>(-2)).toUInt32(), 0xFFFFFFFEu);
    EXPECT_EQ(RVariant(static_cast<signed char>(-1)).toInt32(), -1);
    EXPECT_EQ(RVariant(static_cast<unsigned short>(0xFFFF)).toInt32(), 0xFFFF);
    EXPECT_EQ(RVariant(static_cast<unsigned char>(0xFF)).getType(), RVariant::UINT);
    // From a 64-bit long only the low 32 bits are kept, so 0x100000005 reads as 5.
    EXPECT_EQ(RVariant(0x1'0000'0005L).toInt32(), 5);
    EXPECT_EQ(RVariant(0x1'0000'0007UL).toUInt32(), 7u);
    RVariant v;
    v = static_cast<short>(-3);
    EXPECT_EQ(v.getType(), RVariant::SINT);
    EXPECT_EQ(v.toInt32(), -3);
    v = 2.5f;
    EXPECT_EQ(v.toFloat(), 2.5f);
    v = static_cast<unsigned char>(200);
    EXPECT_EQ(v.toUInt32(), 200u);
}

TEST(RVariantTest, BlockLayout)
{
    RVariant bin(kBytes, 3);
    ASSERT_EQ(bin.getType(), RVariant::BINARY);
    // The header opens with the payload size, high byte first: 7 is a 4-byte length field plus 3
    // data bytes. The length field holds 3 in the same byte order.
    const std::vector<unsigned char> binBlock = {0x00, 0x00, 0x00, 0x07, 0, 0, 0, 0,
                                                 0x00, 0x00, 0x00, 0x03, 0xB0, 0xB1, 0xB2};
    // toBinary() points behind the length field, so stepping back 4 bytes reaches the start of the
    // payload.
    EXPECT_EQ(blockOf(bin.toBinary() - 4, 7), binBlock);
    EXPECT_EQ(std::memcmp(bin.toBinary(), kBytes, 3), 0);

    RVariant str("hey", 1024);
    // Strings carry no inner length field; the size of 4 is "hey" plus its terminator.
    const std::vector<unsigned char> strBlock = {0x00, 0x00, 0x00, 0x04, 0, 0, 0, 0, 'h', 'e', 'y', 0};
    EXPECT_EQ(blockOf(reinterpret_cast<const unsigned char*>(str.toString()), 4), strBlock);
}

TEST(RVariantTest, SetStringBounds)
{
    struct Case {
        size_t chars;
        unsigned maxLen;
        uint32_t result;
        std::string expect;
    };
    const std::string t1023(1023, 'a'), t1024(1024, 'b'), t2000(2000, 'c');
    // maxLen cuts the text first, and the 1023-character limit applies to what remains. So 2000
    // characters with maxLen 10 succeed, but 1024 characters with maxLen 1024 are refused. A
    // refusal still leaves a STRING, holding the marker text.
    const Case cases[] = {
        {1023, 1024, RVariant::OK, t1023},
        {1024, 1024, RVariant::E_ARGUMENT, "ERROR:"},
        {1024, 0xFFFFFFFFu, RVariant::E_ARGUMENT, "ERROR:"},
        {2000, 10, RVariant::OK, std::string(10, 'c')},
        {2000, 0, RVariant::OK, ""},
    };
    for (const auto& c : cases) {
        const std::string& text = c.chars == 1023 ? t1023 : c.chars == 1024 ? t1024 : t2000;
        // Starts as an integer, so the type check proves that setString() changed the kind.
        RVariant v(7);
        EXPECT_EQ(v.setString(text.c_str(), c.maxLen), c.result) << c.chars << "/" << c.maxLen;
        EXPECT_EQ(v.getType(), RVariant::STRING);
        EXPECT_EQ(std::string(v.toString()), c.expect);
        EXPECT_EQ(v.getStringLength(), c.expect.size() + 1);
    }

    RVariant empty(5);
    // Null text is accepted and stored as an empty string, whose length of 1 is the terminator.
    EXPECT_EQ(empty.setString(nullptr, 100), RVariant::OK);
    EXPECT_EQ(empty.getType(), RVariant::STRING);
    EXPECT_EQ(empty.getStringLength(), 1u);
    EXPECT_STREQ(empty.toString(), "");

    // The constructor drops the code: an over-long text reads as the error marker.
    EXPECT_STREQ(RVariant(t2000.c_str(), 4096).toString(), "ERROR:");
}

TEST(RVariantTest, SetStringReadsNoFurtherThanMaxLen)
{
    // Buffers without terminator, passed with their exact length; under AddressSanitizer a
    // read of the byte behind them would stop the test.
    for (unsigned size : {1u, 7u, 1023u, 1024u}) {
        std::unique_ptr<char[]> buffer(new char[size]);
        std::memset(buffer.get(), 'x', size);
        RVariant v;
        v.setString(buffer.get(), size);
        // At size 1024 the text is refused, and 7 is the length of "ERROR:" with its terminator.
        EXPECT_EQ(v.getStringLength(), size < 1024 ? size + 1 : 7u) << size;
    }
}

TEST(RVariantTest, SetBinaryRefusals)
{
    struct Case {
        const unsigned char* data;
        unsigned length;
        uint32_t result;
    };
    // Adding the 4-byte length field to 0xFFFFFFFC wraps to 0 in 32 bits, so that length is an
    // argument error. 0xFFFFFF does not wrap and fails later, as a block that is too large.
    const Case cases[] = {
        {kBytes, 0, RVariant::E_ARGUMENT},
        {nullptr, 5, RVariant::E_ARGUMENT},
        {kBytes, 0xFFFFFFFCu, RVariant::E_ARGUMENT},
        {kBytes, 0xFFFFFFu, RVariant::E_NO_MEMORY}, // above 0xFFFFFB: no block can hold it
    };
    for (const auto& c : cases) {
        RVariant v(1);
        EXPECT_EQ(v.setBinary(c.data, c.length), c.result) << c.length;
        // Unlike setString(), a refused setBinary() leaves no value at all: the earlier integer is
        // gone.
        EXPECT_EQ(v.getType(), RVariant::INVALID);
    }
}

TEST(RVariantTest, EqualityFollowsTheLeftKind)
{
    // Holds the same three bytes as the string "ab" with its terminator, so only the kind can make
    // the two differ.
    const unsigned char ab[] = {'a', 'b', 0};
    struct Case {
        const char* name;
        RVariant a, b;
        bool equal;
    };
    // The right side is read as the left side's kind, so equality is not symmetric. An integer 1
    // on the left cannot read a float and gives false, while 1.0f on the left reads the integer as
    // 1.0 and gives true. INVALID reads as nothing and does not even equal itself.
    const Case cases[] = {
        {"SINT -1 == UINT max", RVariant(-1), RVariant(4294967295u), true},
        {"UINT max == SINT -1", RVariant(4294967295u), RVariant(-1), true},
        {"SINT 1 vs FLOAT 1", RVariant(1), RVariant(1.0f), false},
        {"FLOAT 1 vs SINT 1", RVariant(1.0f), RVariant(1), true},
        {"FLOAT vs UINT max", RVariant(4294967296.0f), RVariant(4294967295u), true},
        {"FLOAT NaN", RVariant(std::nanf("")), RVariant(std::nanf("")), false},
        {"INVALID vs INVALID", RVariant(), RVariant(), false},
        {"ab vs ab", RVariant("ab", 1024), RVariant("ab", 1024), true},
        {"ab vs abc", RVariant("ab", 1024), RVariant("abc", 1024), false},
        {"ab vs ac", RVariant("ab", 1024), RVariant("ac", 1024), false},
        {"STRING vs BINARY same bytes", RVariant("ab", 1024), RVariant(ab, 3), false},
        {"BINARY equal", RVariant(kBytes, 3), RVariant(kBytes, 3), true},
        {"BINARY shorter", RVariant(kBytes, 3), RVariant(kBytes, 2), false},
        {"STRING vs SINT", RVariant("1", 1024), RVariant(1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.name;
    }
}

TEST(RVariantTest, CopiesAreDeepAndSelfAssignmentKeepsTheValue)
{
    auto source = std::make_unique<RVariant>("deep", 1024);
    RVariant copy(*source);
    RVariant assigned;
    assigned = *source;
    EXPECT_NE(copy.toString(), source->toString());
    // Destroying the source first means a copy that shared its block would now read freed memory.
    source.reset();
    EXPECT_STREQ(copy.toString(), "deep");
    EXPECT_STREQ(assigned.toString(), "deep");

    RVariant bin(kBytes, 3);
    RVariant binCopy = bin;
    bin.invalid();
    EXPECT_EQ(binCopy.getBinaryLength(), 3u);
    EXPECT_EQ(std::memcmp(binCopy.toBinary(), kBytes, 3), 0);

    for (RVariant v : {RVariant("self", 1024), RVariant(kBytes, 3), RVariant(-4), RVariant(0.5f)}) {
        const RVariant before(v);
        RVariant& alias = v;
        // An assignment that released the old block before copying would lose the text or bytes
        // here. The separate copy in before keeps the expected value.
        v = alias;
        EXPECT_TRUE(v == before) << "kind " << before.getType();
    }

    // One target passes through heap, empty, integer and heap kinds again, so each assignment must
    // replace both the old kind and its storage.
    RVariant target("old", 1024);
    target = RVariant();
    EXPECT_EQ(target.getType(), RVariant::INVALID);
    target = RVariant(9);
    target = RVariant(kBytes, 2);
    EXPECT_EQ(target.getBinaryLength(), 2u);
}

TEST(RVariantArrayTest, ConstructionChecks)
{
    struct Case {
        int kind;
        unsigned size, length;
        bool valid;
    };
    // Each kind has its own element sizes, and the length must lie between 1 and 1024. SINT
    // refuses 3 bytes, FLOAT refuses 8, STRING stops at 1024 and BINARY at 0xFFFFFF.
    const Case cases[] = {
        {RVariant::SINT, 3, 10, false},
        {RVariant::SINT, 4, 1024, true},
        {RVariant::UINT, 2, 0, false},
        {RVariant::STRING, 8, 1025, false},
        {RVariant::STRING, 1024, 1024, true},
        {RVariant::STRING, 1025, 1, false},
        {RVariant::FLOAT, 8, 1, false},
        {RVariant::BINARY, 0xFFFFFF, 1, true},
        {RVariant::BINARY, 0x1000000, 1, false},
        // 0x400001 * 1024 wraps to 0x400 in 32 bits; it must be refused, not under-allocated.
        {RVariant::BINARY, 0x400001, 1024, false},
        {RVariant::BINARY, 0xFFFFFFFBu, 1024, false},
        {RVariant::INVALID, 4, 1, false},
        {-1, 4, 1, false},
    };
    for (const auto& c : cases) {
        RVariantArray a(c.kind, c.size, c.length);
        EXPECT_EQ(a.getType(), c.valid ? uint32_t(c.kind) : uint32_t(RVariant::INVALID))
            << c.kind << "/" << c.size << "/" << c.length;
        RVariant out;
        // Both calls must refuse before the array counts as invalid. A valid STRING array also
        // rejects the integer in setValue(), but its getValue() succeeds.
        EXPECT_EQ(a.setValue(0, RVariant(1)) == RVariant::E_ARGUMENT && a.getValue(&out, 0) == RVariant::E_ARGUMENT,
                  !c.valid);
    }
    unsigned char memory[16];
    // Null caller memory makes the array INVALID even though kind, size and length are all
    // acceptable.
    EXPECT_EQ(RVariantArray(nullptr, RVariant::UINT, 4, 4).getType(), uint32_t(RVariant::INVALID));
    EXPECT_EQ(RVariantArray(memory, RVariant::UINT, 4, 4).getType(), uint32_t(RVariant::UINT));
}

TEST(RVariantArrayTest, IntegerAndFloatElements)
{
    RVariant out;
    RVariantArray u16(RVariant::UINT, 2, 4);
    // Two-byte elements keep the low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(u16.setValue(0, RVariant(70000u)), RVariant::OK);
    EXPECT_EQ(u16.getValue(&out, 0), RVariant::OK);
    EXPECT_EQ(out.getType(), RVariant::UINT);
    EXPECT_EQ(out.toUInt32(), 4464u);
    EXPECT_EQ(u16.setValue(1, RVariant(-1)), RVariant::OK); // SINT into UINT array: ignored
    u16.getValue(&out, 1);
    // The ignored write still returned OK; the 0 read here shows that the array's own storage
    // starts out zeroed.
    EXPECT_EQ(out.toUInt32(), 0u);
    // Valid indexes run from 0 to 3, so 4 is the first one refused, for writing and reading alike.
    EXPECT_EQ(u16.setValue(4, RVariant(1u)), RVariant::E_ARGUMENT);
    EXPECT_EQ(u16.getValue(&out, 4), RVariant::E_ARGUMENT);
    EXPECT_EQ(u16.getValue(nullptr, 0), RVariant::E_ARGUMENT);

    int8_t caller[3] = {};
    RVariantArray s8(caller, RVariant::SINT, 1, 3);
    s8.setValue(2, RVariant(0xFFu)); // UINT accepted by a SINT array, truncated
    // The array writes straight into the caller's buffer, where the single byte 0xFF is -1 as
    // int8_t.
    EXPECT_EQ(caller[2], -1);
    s8.getValue(&out, 2);
    EXPECT_EQ(out.getType(), RVariant::SINT);
    EXPECT_EQ(out.toInt32(), -1); // sign-extended

    RVariantArray f(RVariant::FLOAT, 4, 2);
    f.setValue(0, RVariant(2.5f));
    EXPECT_EQ(f.setValue(0, RVariant(7)), RVariant::OK); // SINT into FLOAT array: ignored
    f.getValue(&out, 0);
    EXPECT_EQ(out.toFloat(), 2.5f);
}

TEST(RVariantArrayTest, StringAndBinaryElements)
{
    char memory[3 * 4];
    // The filler makes untouched bytes visible, so the check after storing "a" proves that the
    // rest of the element is padded with zeros.
    std::memset(memory, '#', sizeof memory);
    RVariantArray s(memory, RVariant::STRING, 4, 3);
    RVariant out;
    EXPECT_EQ(s.setValue(0, RVariant("a", 1024)), RVariant::OK);
    EXPECT_EQ(std::string(memory, 4), std::string("a\0\0\0", 4));
    EXPECT_EQ(s.setValue(2, RVariant("wxyz!", 1024)), RVariant::OK); // fills the element, no NUL
    EXPECT_EQ(std::string(memory + 8, 4), "wxyz");
    // String arrays report a wrong kind as an error, whereas the numeric arrays above ignore it
    // and return OK.
    EXPECT_EQ(s.setValue(1, RVariant(1)), RVariant::E_ARGUMENT);
    s.getValue(&out, 2); // the last element has no terminator: nothing past it is read
    EXPECT_STREQ(out.toString(), "wxyz");

    RVariantArray b(RVariant::BINARY, 4, 2);
    EXPECT_EQ(b.setValue(0, RVariant(kBytes, 3)), RVariant::OK);
    b.getValue(&out, 0);
    const unsigned char expect[] = {0xB0, 0xB1, 0xB2, 0x00};
    ASSERT_EQ(out.getBinaryLength(), 4u); // the whole element, trailing zero included
    EXPECT_EQ(std::memcmp(out.toBinary(), expect, 4), 0);
    // Binary arrays are as strict: a string is refused although its three bytes would fit the
    // element.
    EXPECT_EQ(b.setValue(1, RVariant("ab", 1024)), RVariant::E_ARGUMENT);
}

} // namespace

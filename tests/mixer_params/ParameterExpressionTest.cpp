/*
 * Exercises the parameter expressions, which are ordered tables of values with a text converter
 * attached. nearestIndex turns a value into an entry number, valueAt turns the number back into a
 * value, and stepValue moves from the nearest entry by a number of steps. The first tests pin
 * these operations on chosen cases, including ties, infinities, wrong kinds and out-of-range
 * input. The last one sends the entries of every listed expression through lookup, text and back,
 * so it also ties the tables to their converters.
 */
#include "ValueHelpers.h"

#include "mixer/params/TK46Expressions.h"
#include "mixer/params/TK46Tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using Pexa::IParameterExpression;
using namespace TK46;

namespace {

// The answer when a value has the wrong kind or a choice text is not in the table.
constexpr uint32_t kNone = IParameterExpression::kNotFound;

// Checks kind and value together, so an integer 0 does not pass for a float 0. The assertion on
// validity leaves only this helper, and the calling loop goes on with its next case.
void expectValue(RVariant const& got, Val want, std::string const& where)
{
    // Failures are reported at lines inside this helper, so the trace is what names the case.
    SCOPED_TRACE(where);
    ASSERT_TRUE(got.isValid());
    switch (want.kind) {
    case Val::SInt:
        EXPECT_EQ(got.getType(), kKindSInt);
        EXPECT_EQ(got.toInt32(nullptr), static_cast<int>(want.number));
        break;
    case Val::Float:
        EXPECT_EQ(got.getType(), kKindFloat);
        // Exact comparison also works for the infinities. The expected number is narrowed to float
        // first, because a decimal such as 0.1 differs between double and float.
        EXPECT_EQ(got.toFloat(nullptr), static_cast<float>(want.number));
        break;
    case Val::Text:
        EXPECT_EQ(got.getType(), kKindString);
        EXPECT_STREQ(got.toString(nullptr), want.text);
        break;
    // Unsigned values occur only as input, for instance when an integer table is asked for ui(11).
    case Val::UInt:
        FAIL() << "expressions never give out UINT";
    }
}

// The expression is held by reference, so each case uses the shared object itself.
struct NearestCase
{
    const char* name;
    const IParameterExpression& expr;
    Val value;
    uint32_t index;
};

TEST(ParameterExpression, NearestIndexFindsTheNearestEntry)
{
    // Ties go to the higher entry: 16.5 gives entry 1. Infinite ends are not a matter of distance.
    // On the fader anything below -74 gives entry 0, even -74.5, and a ratio above 500 gives the
    // infinite entry 120, while 400 stays at 119. Float tables read integers, but integer tables
    // refuse floats, and choices need the exact text. Where zeros repeat, an equal value finds the
    // first of them, and 0.4 finds the last, 33.
    const NearestCase cases[] = {
        {"freq halfway goes up", FREQ_EXPRESSION, fl(16.5), 1},
        {"freq below", FREQ_EXPRESSION, fl(5), 0},
        {"freq above", FREQ_EXPRESSION, fl(30000), 124},
        {"freq reads ints", FREQ_EXPRESSION, si(1000), 72},
        {"freq nan", FREQ_EXPRESSION, fl(std::nan("")), 0},
        {"freq text", FREQ_EXPRESSION, tx("1000"), kNone},
        {"int table", MBC_ATTACK_EXPRESSION, si(11), 10},
        {"int table reads uint", MBC_ATTACK_EXPRESSION, ui(11), 10},
        {"int table refuses float", MBC_ATTACK_EXPRESSION, fl(11), kNone},
        {"int table halfway goes up", REVERB_HPF_FREQ_EXPRESSION, si(21), 1},
        {"fader below first finite", FADER_LEVEL_EXPRESSION, fl(-74.5), 0},
        {"fader far below", FADER_LEVEL_EXPRESSION, fl(-200), 0},
        {"fader minus infinity", FADER_LEVEL_EXPRESSION, fl(-kInf), 0},
        {"fader first finite", FADER_LEVEL_EXPRESSION, fl(-74), 1},
        {"fader halfway", FADER_LEVEL_EXPRESSION, fl(-73), 2},
        {"fader fine", FADER_LEVEL_EXPRESSION, fl(0.125), 104},
        {"fader above", FADER_LEVEL_EXPRESSION, fl(7), 127},
        {"ratio above last finite", COMP_RATIO_EXPRESSION, fl(600), 120},
        {"ratio last finite", COMP_RATIO_EXPRESSION, fl(500), 119},
        {"ratio nearer last finite", COMP_RATIO_EXPRESSION, fl(400), 119},
        {"ratio below", COMP_RATIO_EXPRESSION, fl(0.5), 0},
        {"ratio plus infinity", COMP_RATIO_EXPRESSION, fl(kInf), 120},
        {"range", VT_TRANSPOSE_EXPRESSION, si(0), 1200},
        {"range above", VT_TRANSPOSE_EXPRESSION, si(5000), 2400},
        {"range below", VT_TRANSPOSE_EXPRESSION, si(-5000), 0},
        {"range extreme", VT_TRANSPOSE_EXPRESSION, si(std::numeric_limits<int>::min()), 0},
        {"range refuses float", VT_TRANSPOSE_EXPRESSION, fl(0), kNone},
        {"long range", OUTPUT_DLY_TIME_EXPRESSION, si(25000), 25000},
        {"long range top", OUTPUT_DLY_TIME_EXPRESSION, si(std::numeric_limits<int>::max()), 50000},
        {"choice", OFF_ON_EXPRESSION, tx("On"), 1},
        {"choice is case-sensitive", OFF_ON_EXPRESSION, tx("on"), kNone},
        {"choice refuses numbers", OFF_ON_EXPRESSION, si(1), kNone},
        {"repeated zeros: equal", VT_LPF_CUT_OFF_EXPRESSION, fl(0), 0},
        {"repeated zeros: nearer to them", VT_LPF_CUT_OFF_EXPRESSION, fl(0.4), 33},
        {"repeated zeros: nearer to next", VT_LPF_CUT_OFF_EXPRESSION, fl(0.6), 34},
        {"open top", VT_LPF_CUT_OFF_EXPRESSION, fl(18.5), 60},
        {"largest finite", VT_LPF_CUT_OFF_EXPRESSION, fl(18), 59},
        {"entry without text is never found", DUCKER_SOURCE_EXPRESSION, tx(""), kNone},
        {"text before the empty entry", DUCKER_SOURCE_EXPRESSION, tx("USB"), 1},
    };
    for (const NearestCase& c : cases)
        EXPECT_EQ(c.expr.nearestIndex(c.value.make()), c.index) << c.name;
}

// The table field selects the step table: 0 moves by single entries, and 1 is the coarse table of
// expressions that have one.
struct StepCase
{
    const char* name;
    const IParameterExpression& expr;
    Val value;
    int32_t steps;
    int32_t table;
    Val result;
};

TEST(ParameterExpression, StepValueMovesByEntriesAndClamps)
{
    // The start is the nearest entry, and the sum is clamped to the table: -74.5 starts at entry
    // 0, so one step up gives -74. Coarse steps use their own entries, so 2403 goes to 2410, and 5
    // can reach 0 although the fine table starts at 1. Unknown text starts one past the end: with
    // three ducker entries, -2 leads to entry 1, "USB", and with "Off" and "On" even zero steps
    // clamp to "On".
    const StepCase cases[] = {
        {"fader up", FADER_LEVEL_EXPRESSION, fl(0), 1, 0, fl(0.25)},
        {"fader clamps low", FADER_LEVEL_EXPRESSION, fl(0), -200, 0, fl(-kInf)},
        {"fader clamps high", FADER_LEVEL_EXPRESSION, fl(0), 2000000000, 0, fl(6)},
        {"fader from below first finite", FADER_LEVEL_EXPRESSION, fl(-74.5), 1, 0, fl(-74)},
        {"fine", REV_DLY_DLY_TIME_EXPRESSION, si(2403), 1, 0, si(2404)},
        {"coarse", REV_DLY_DLY_TIME_EXPRESSION, si(2403), 1, 1, si(2410)},
        {"coarse reaches zero", REV_DLY_DLY_TIME_EXPRESSION, si(5), -1, 1, si(0)},
        {"extreme steps", VT_TRANSPOSE_EXPRESSION, si(0), std::numeric_limits<int32_t>::min(), 0, si(-1200)},
        {"choice", OFF_ON_EXPRESSION, tx("Off"), 5, 0, tx("On")},
        {"unknown text counts as past the end", OFF_ON_EXPRESSION, tx("Maybe"), 0, 0, tx("On")},
        {"unknown text steps down from past the end", VT_ROOT_KEY_EXPRESSION, tx("H"), -2, 0, tx("A#")},
        {"onto the entry without text", DUCKER_SOURCE_EXPRESSION, tx("USB"), 1, 0, tx("")},
        {"past the entry without text", DUCKER_SOURCE_EXPRESSION, tx("nothing"), -2, 0, tx("USB")},
    };
    for (const StepCase& c : cases)
        expectValue(c.expr.stepValue(c.value.make(), c.steps, c.table), c.result, c.name);
}

// A wrong kind gives an invalid result, unlike an unknown text of the right kind, which still
// steps. An empty variant is refused even for zero steps.
TEST(ParameterExpression, StepValueRefusesUnknownTablesAndWrongKinds)
{
    EXPECT_FALSE(FADER_LEVEL_EXPRESSION.stepValue(RVariant(0.0f), 1, 2).isValid());
    EXPECT_FALSE(FADER_LEVEL_EXPRESSION.stepValue(RVariant(0.0f), 1, -1).isValid());
    EXPECT_FALSE(FADER_LEVEL_EXPRESSION.stepValue(RVariant("0", 1024u), 1, 0).isValid());
    EXPECT_FALSE(PAN_EXPRESSION.stepValue(RVariant(0.0f), 1, 0).isValid());
    EXPECT_FALSE(OFF_ON_EXPRESSION.stepValue(RVariant(1), 1, 0).isValid());
    EXPECT_FALSE(OFF_ON_EXPRESSION.stepValue(RVariant(), 0, 0).isValid());
}

// The entry count is the first index that is refused, and the kind of each value follows the table
// and not the index.
TEST(ParameterExpression, ValueAtGivesEntriesOfTheTablesKind)
{
    EXPECT_EQ(REV_DLY_DLY_TIME_EXPRESSION.count(), 13000u);
    // The delay table starts at 1, so entry i holds i + 1 and the last of its 13000 entries is
    // 13000.
    expectValue(REV_DLY_DLY_TIME_EXPRESSION.valueAt(0), si(1), "delay first");
    expectValue(REV_DLY_DLY_TIME_EXPRESSION.valueAt(12999), si(13000), "delay last");
    EXPECT_FALSE(REV_DLY_DLY_TIME_EXPRESSION.valueAt(13000).isValid());
    EXPECT_EQ(VT_TRANSPOSE_EXPRESSION.count(), 2401u);
    // The range starts at -1200, so its centre, 0, is entry 1200.
    expectValue(VT_TRANSPOSE_EXPRESSION.valueAt(1200), si(0), "transpose centre");
    EXPECT_EQ(MBC_THRESHOLD_EXPRESSION.count(), 122u);
    expectValue(MBC_THRESHOLD_EXPRESSION.valueAt(121), si(-6), "threshold last");
    expectValue(FADER_LEVEL_EXPRESSION.valueAt(0), fl(-kInf), "fader first");
    EXPECT_FALSE(FADER_LEVEL_EXPRESSION.valueAt(128).isValid());
    EXPECT_FALSE(FADER_LEVEL_EXPRESSION.valueAt(0xFFFFFFFFu).isValid());
    // The two reverb type tables hold different texts at the same index, so an index from one must
    // not be looked up in the other.
    expectValue(SNDPD_REV_TYPE_EXPRESSION.valueAt(3), tx("SmallStage"), "pad reverb type");
    expectValue(REV_DLY_REV_TYPE_EXPRESSION.valueAt(3), tx("LargeStage"), "echo reverb type");
    expectValue(DUCKER_SOURCE_EXPRESSION.valueAt(2), tx(""), "entry without text");
    EXPECT_FALSE(DUCKER_SOURCE_EXPRESSION.valueAt(3).isValid());

    EXPECT_EQ(FREQ_EXPRESSION.valueType(), kKindFloat);
    EXPECT_EQ(PAN_EXPRESSION.valueType(), kKindSInt);
    EXPECT_EQ(OUTPUT_DLY_FRAME_EXPRESSION.valueType(), kKindSInt);
    EXPECT_EQ(SYS_OUTPUT_SRC_EXPRESSION.valueType(), kKindString);
}

// Both expressions show entry 64 as zero, one with and one without "dB". Minus infinity has no
// unit in either.
TEST(ParameterExpression, SharedTablesDifferOnlyInTheirConverter)
{
    EXPECT_EQ(FADER_LEVEL_10DB_EXPRESSION.toText(FADER_LEVEL_10DB_EXPRESSION.valueAt(64)), "0.00");
    EXPECT_EQ(FADER_LEVEL_10DB_WITH_UNIT_EXPRESSION.toText(FADER_LEVEL_10DB_WITH_UNIT_EXPRESSION.valueAt(64)),
              "0.00dB");
    EXPECT_EQ(FADER_LEVEL_10DB_EXPRESSION.toText(FADER_LEVEL_10DB_EXPRESSION.valueAt(0)), "-\xE2\x88\x9E");
    EXPECT_EQ(FADER_LEVEL_10DB_WITH_UNIT_EXPRESSION.toText(FADER_LEVEL_10DB_WITH_UNIT_EXPRESSION.valueAt(0)),
              "-\xE2\x88\x9E");
}

// The value the accessor would store for a typed text: the converter's value in the table's kind.
RVariant inTablesKind(IParameterExpression const& e, RVariant const& v)
{
    // Numeric converters read floats, which integer tables refuse in nearestIndex. Rounding first
    // turns the -50.0 read from "-50dB" into the integer -50, which the table accepts.
    if (e.valueType() == kKindSInt && v.getType() == kKindFloat)
        return RVariant(static_cast<int>(std::lround(v.toFloat(nullptr))));
    return v;
}

// Compares by kind and then by exact value. Entry numbers would not do, because a table may repeat
// a value: a later zero in VT_LPF_CUT_OFF_EXPRESSION is found as entry 0.
bool sameValue(RVariant const& a, RVariant const& b)
{
    // Has to come first, since the getters below are chosen by the kind of a alone.
    if (a.getType() != b.getType())
        return false;
    if (a.getType() == kKindString)
        return std::strcmp(a.toString(nullptr), b.toString(nullptr)) == 0;
    if (a.getType() == kKindFloat)
        return a.toFloat(nullptr) == b.toFloat(nullptr);
    return a.toInt32(nullptr) == b.toInt32(nullptr);
}

// Over every expression: each entry finds itself, and the text shown for each entry reads
// back to that entry. Long ranges are sampled.
TEST(ParameterExpression, EveryEntryFindsItselfAndReadsBackFromItsText)
{
    // Pins the length of the list, so that an expression added or dropped is noticed and not just
    // left out of the loop.
    ASSERT_EQ(ALL_EXPRESSIONS.size(), 89u);
    for (std::size_t e = 0; e < ALL_EXPRESSIONS.size(); ++e) {
        const IParameterExpression& x = *ALL_EXPRESSIONS[e];
        const uint32_t n = x.count();
        ASSERT_GT(n, 0u) << "expression " << e;
        // Tables of up to 600 entries are walked in full. Longer ones get about 300 samples: 13000
        // entries give a stride of 43.
        const uint32_t stride = n > 600 ? n / 300 : 1;
        // The last entry is visited whatever the stride. With 13000 entries the walk reaches
        // 12986, where another 43 would overshoot, so it goes to 12999. From there the stride is
        // added once more, which ends the loop.
        for (uint32_t i = 0; i < n; i = (i + stride < n || i == n - 1) ? i + stride : n - 1) {
            const RVariant v = x.valueAt(i);
            ASSERT_EQ(v.getType(), x.valueType()) << "expression " << e << " entry " << i;
            // An entry looked up by its own value may come back under another number, so the check
            // below compares the values.
            const uint32_t found = x.nearestIndex(v);
            if (&x == &DUCKER_SOURCE_EXPRESSION && i == 2) {
                // The entry without text reads as the empty text, which no lookup finds.
                EXPECT_EQ(found, IParameterExpression::kNotFound);
                continue;
            }
            ASSERT_NE(found, IParameterExpression::kNotFound) << "expression " << e << " entry " << i;
            EXPECT_TRUE(sameValue(x.valueAt(found), v)) << "expression " << e << " entry " << i;

            const std::string text = x.toText(v);
            const RVariant back = x.fromText(text);
            if (&x == &COMP_RATIO_EXPRESSION && i == n - 1) {
                // "INF : 1" holds "INF", which the number reader refuses; "INF" alone is read.
                EXPECT_FALSE(back.isValid());
                continue;
            }
            ASSERT_TRUE(back.isValid()) << "expression " << e << " entry " << i << " text " << text;
            // The text keeps only a few digits, so the number read back can lie slightly off the
            // entry. The nearest lookup closes that gap as long as neighbouring entries differ by
            // more than the rounding.
            const uint32_t again = x.nearestIndex(inTablesKind(x, back));
            EXPECT_TRUE(sameValue(x.valueAt(again), v)) << "expression " << e << " entry " << i << " text " << text;
        }
    }
}

}  // namespace

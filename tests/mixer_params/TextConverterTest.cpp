/*
 * Pins how the converters behind the expressions turn values into text and typed text into values,
 * and how the readers below them split a number from its unit. Most cases sit in two tables, one
 * for toText and one for fromText, because the directions are not mirror images: reading accepts
 * spellings that showing never produces, and a shown infinite ratio cannot be read back. What
 * comes out of fromText is not yet matched to an entry, so numbers outside a table and unknown
 * choices can still be valid here. The last three tests call the readers directly.
 */
#include "ValueHelpers.h"

#include "mixer/params/TK46Expressions.h"
#include "mixer/params/TextReaders.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using Pexa::IParameterExpression;
using namespace TK46;

namespace {

// Expressions stand for their converters:
//   COMP_THRESHOLD <0,"dB">      VT_TRANSPOSE <0,none>     MBC_ATTACK <0,"ms">
//   REV_DLY_REV_TIME <1,"s">     EQ_GAIN <1,"dB">          AMP_OUT_GAIN <1,"dB",-inf>
//   EQ_Q <2,none>                FADER_LEVEL <2,"dB",-inf>  VT_TREMOLO_SPD <2,"Hz",kilo>
struct ShowCase
{
    const IParameterExpression& expr;
    // Given in the unit the expression stores, which may not be the one shown. REV_DLY_DLY_TIME
    // counts tenths of a millisecond, so 2400 shows as 240.0ms. OUTPUT_DLY_TIME has 50 counts to
    // the millisecond, so 25 shows as 0.50ms, and OUTPUT_DLY_FRAME counts hundredths of a frame.
    Val value;
    // Compared byte for byte, so the infinity sign is written as its three UTF-8 bytes.
    const char* text;
};

// Values need not be table entries: 5 shows as 5.00Hz although the frequency table starts higher.
// A value of the wrong kind never fails, but what it shows depends on the converter: the
// fixed-decimal one treats text as zero, pan shows the centre, and the others in the list give an
// empty text.
TEST(TextConverter, ToTextShowsFixedDecimalsAndUnit)
{
    // Exact ties round to the even digit, so 0.125 gives 0.12 and 0.375 gives 0.38, and a small
    // negative number keeps its sign as -0.00. Frequencies show three significant digits, with the
    // unit chosen before rounding: 999.9 becomes 1000Hz and not 1.00kHz. Ducker decay changes to
    // seconds at 1000, while ducker hold stays in milliseconds. The lowest integer on pan has a
    // magnitude that a 32-bit int cannot hold, and it still has to show without its sign.
    const ShowCase cases[] = {
        {COMP_THRESHOLD_EXPRESSION, si(-50), "-50dB"},
        {VT_TRANSPOSE_EXPRESSION, si(-1200), "-1200"},
        {MBC_ATTACK_EXPRESSION, si(200), "200ms"},
        {REV_DLY_REV_TIME_EXPRESSION, fl(2.5), "2.5s"},
        {AMP_OUT_GAIN_EXPRESSION, fl(-84.2), "-84.2dB"},
        {AMP_OUT_GAIN_EXPRESSION, fl(-kInf), "-\xE2\x88\x9E"},
        {EQ_Q_EXPRESSION, fl(0.5), "0.50"},
        {EQ_Q_EXPRESSION, fl(0.125), "0.12"},
        {EQ_Q_EXPRESSION, fl(0.375), "0.38"},
        {FADER_LEVEL_EXPRESSION, fl(-74), "-74.00dB"},
        {FADER_LEVEL_EXPRESSION, fl(0.25), "0.25dB"},
        {FADER_LEVEL_EXPRESSION, fl(-0.001), "-0.00dB"},
        {FADER_LEVEL_EXPRESSION, tx("12"), "0.00dB"},
        {VT_TREMOLO_SPD_EXPRESSION, fl(39.7), "39.70Hz"},
        {FREQ_EXPRESSION, fl(16), "16.0Hz"},
        {FREQ_EXPRESSION, fl(21.2), "21.2Hz"},
        {FREQ_EXPRESSION, fl(125), "125Hz"},
        {FREQ_EXPRESSION, fl(999.9), "1000Hz"},
        {FREQ_EXPRESSION, fl(1060), "1.06kHz"},
        {FREQ_EXPRESSION, fl(9500), "9.50kHz"},
        {FREQ_EXPRESSION, fl(10600), "10.6kHz"},
        {FREQ_EXPRESSION, fl(20000), "20.0kHz"},
        {FREQ_EXPRESSION, fl(5), "5.00Hz"},
        {FREQ_EXPRESSION, tx("1000"), ""},
        {REVERB_HPF_FREQ_EXPRESSION, si(20000), "20.0kHz"},
        {PAN_EXPRESSION, si(-63), "L63"},
        {PAN_EXPRESSION, si(5), "R5"},
        {PAN_EXPRESSION, si(0), "C"},
        {PAN_EXPRESSION, fl(5), "C"},
        {PAN_EXPRESSION, si(INT_MIN), "L2147483648"},
        {COMP_RATIO_EXPRESSION, fl(1), "1.00 : 1"},
        {COMP_RATIO_EXPRESSION, fl(1.05), "1.05 : 1"},
        {COMP_RATIO_EXPRESSION, fl(20), "20.0 : 1"},
        {COMP_RATIO_EXPRESSION, fl(500), "500 : 1"},
        {COMP_RATIO_EXPRESSION, fl(kInf), "INF : 1"},
        {COMP_ATTACK_EXPRESSION, fl(0.092), "0.092ms"},
        {COMP_ATTACK_EXPRESSION, fl(9.826), "9.826ms"},
        {DUCKER_ATTACK_EXPRESSION, fl(10.12), "10.12ms"},
        {DUCKER_ATTACK_EXPRESSION, fl(80), "80.00ms"},
        {DUCKER_HOLD_EXPRESSION, fl(0.02), "0.02ms"},
        {DUCKER_HOLD_EXPRESSION, fl(10.1), "10.1ms"},
        {DUCKER_HOLD_EXPRESSION, fl(1960), "1960.0ms"},
        {DUCKER_DECAY_EXPRESSION, fl(1.3), "1.3ms"},
        {DUCKER_DECAY_EXPRESSION, fl(950), "950.0ms"},
        {DUCKER_DECAY_EXPRESSION, fl(1000), "1.0s"},
        {DUCKER_DECAY_EXPRESSION, fl(50000), "50.0s"},
        {REV_DLY_DLY_TIME_EXPRESSION, si(1), "0.1ms"},
        {REV_DLY_DLY_TIME_EXPRESSION, si(2400), "240.0ms"},
        {REV_DLY_DLY_TIME_EXPRESSION, si(13000), "1300.0ms"},
        {REV_DLY_DLY_TIME_EXPRESSION, tx("1"), ""},
        {OUTPUT_DLY_TIME_EXPRESSION, si(1), "0.02ms"},
        {OUTPUT_DLY_TIME_EXPRESSION, si(25), "0.50ms"},
        {OUTPUT_DLY_TIME_EXPRESSION, si(50000), "1000.00ms"},
        {OUTPUT_DLY_FRAME_EXPRESSION, si(150), "1.50frame"},
        {OUTPUT_DLY_FRAME_EXPRESSION, si(12000), "120.00frame"},
        {OUTPUT_DLY_FRAME_EXPRESSION, tx("150"), ""},
        {REVERB_LPF_FREQ_EXPRESSION, fl(5.6), "5.6kHz"},
        {VT_LPF_CUT_OFF_EXPRESSION, fl(3.2), "3.2kHz"},
        {VT_LPF_CUT_OFF_EXPRESSION, fl(kInf), "Thru"},
        {OFF_ON_EXPRESSION, tx("On"), "On"},
        {OFF_ON_EXPRESSION, si(1), ""},
    };
    for (const ShowCase& c : cases)
        EXPECT_EQ(c.expr.toText(c.value.make()), c.text) << "value " << c.value.number;
}

// The loop compares this with ==, which is exact because the number is only copied and never
// computed. No readable case may expect this value.
constexpr double kRefused = -12345.0;  // marks a text that must be refused

struct ReadCase
{
    const IParameterExpression& expr;
    const char* text;
    // Given in the stored unit, after scaling: a typed "240" on the delay means milliseconds and
    // is stored as 2400. A bare "5.6" on the reverb low-pass means hertz, and is stored as 0.0056
    // because the table is in kilohertz.
    double value;
};

// Leading spaces are skipped, but the rest has to be nothing or the exact unit, so "12 ", "12 dB"
// and "12db" are refused. Numbers beyond the float range at either end are refused, while 1e30 is
// readable and is limited to 16777216. Infinity is read only where the converter has one, and on
// the side it has: the fader takes "-inf" but not "+inf". The mixed spelling "-Infinity" is not
// among its words, so it goes on to the number reader and is limited like 1e30.
TEST(TextConverter, FromTextReadsNumbersUnitsAndInfinities)
{
    // Pan takes a letter and then an integer, and ignores what follows, so "R5x" is 5. L negates
    // the number: "L-5" gives 5, and "L-2147483648" is refused because its negation does not fit
    // an int, while the same number after R does. "C" has to stand alone.
    const ReadCase cases[] = {
        {COMP_THRESHOLD_EXPRESSION, "-50", -50},
        {COMP_THRESHOLD_EXPRESSION, "-50dB", -50},
        {COMP_THRESHOLD_EXPRESSION, "0x10", 16},
        {EQ_GAIN_EXPRESSION, " 12dB", 12},
        {EQ_GAIN_EXPRESSION, "12 ", kRefused},
        {EQ_GAIN_EXPRESSION, "12 dB", kRefused},
        {EQ_GAIN_EXPRESSION, "12db", kRefused},
        {EQ_GAIN_EXPRESSION, "1,5", kRefused},
        {EQ_GAIN_EXPRESSION, "1e400", kRefused},
        {EQ_GAIN_EXPRESSION, "1e-400", kRefused},
        {EQ_GAIN_EXPRESSION, "Inf", 16777216},
        {EQ_GAIN_EXPRESSION, "-Inf", -16777216},
        {EQ_GAIN_EXPRESSION, "1e30", 16777216},
        {EQ_GAIN_EXPRESSION, "inf", kRefused},
        {EQ_GAIN_EXPRESSION, "INF", kRefused},
        {EQ_GAIN_EXPRESSION, "", kRefused},
        {EQ_GAIN_EXPRESSION, "dB", kRefused},
        {VT_TRANSPOSE_EXPRESSION, "-1200", -1200},
        {VT_TRANSPOSE_EXPRESSION, "5dB", kRefused},
        {MBC_ATTACK_EXPRESSION, "1.5s", 1500},
        {MBC_ATTACK_EXPRESSION, "200ms", 200},
        {MBC_ATTACK_EXPRESSION, "200", 200},
        {MBC_ATTACK_EXPRESSION, "200 ms", kRefused},
        {MBC_ATTACK_EXPRESSION, "200sec", kRefused},
        {REV_DLY_REV_TIME_EXPRESSION, "2.5s", 2.5},
        {REV_DLY_REV_TIME_EXPRESSION, "2.5", 2.5},
        {REV_DLY_REV_TIME_EXPRESSION, "2500ms", kRefused},
        {FADER_LEVEL_EXPRESSION, "-\xE2\x88\x9E", -kInf},
        {FADER_LEVEL_EXPRESSION, "-oo", -kInf},
        {FADER_LEVEL_EXPRESSION, "-OO", -kInf},
        {FADER_LEVEL_EXPRESSION, "-infinity", -kInf},
        {FADER_LEVEL_EXPRESSION, "-INF", -kInf},
        {FADER_LEVEL_EXPRESSION, "-inf", -kInf},
        {FADER_LEVEL_EXPRESSION, "\xE2\x88\x9E", kRefused},
        {FADER_LEVEL_EXPRESSION, "+inf", kRefused},
        {FADER_LEVEL_EXPRESSION, "-Infinity", -16777216},
        {FADER_LEVEL_EXPRESSION, "0.25dB", 0.25},
        {VT_TREMOLO_SPD_EXPRESSION, "0.5kHz", 500},
        {VT_TREMOLO_SPD_EXPRESSION, "1k", 1000},
        {VT_TREMOLO_SPD_EXPRESSION, "1K", kRefused},
        {FREQ_EXPRESSION, "1.06k", 1060},
        {FREQ_EXPRESSION, "1.06kHz", 1060},
        {FREQ_EXPRESSION, "125", 125},
        {FREQ_EXPRESSION, "125Hz", 125},
        {FREQ_EXPRESSION, "125 Hz", kRefused},
        {FREQ_EXPRESSION, "1.5KHz", kRefused},
        {FREQ_EXPRESSION, "1.5kHz", 1500},
        {FREQ_EXPRESSION, "1.5Hzk", kRefused},
        {PAN_EXPRESSION, "C", 0},
        {PAN_EXPRESSION, "L63", -63},
        {PAN_EXPRESSION, "R 5", 5},
        {PAN_EXPRESSION, "R5x", 5},
        {PAN_EXPRESSION, "R-5", -5},
        {PAN_EXPRESSION, "L-5", 5},
        {PAN_EXPRESSION, "L2147483647", -2147483647},
        {PAN_EXPRESSION, "R-2147483648", INT_MIN},
        {PAN_EXPRESSION, "L-2147483648", kRefused},
        {PAN_EXPRESSION, "R2147483648", kRefused},
        {PAN_EXPRESSION, "L", kRefused},
        {PAN_EXPRESSION, "Lx", kRefused},
        {PAN_EXPRESSION, "C5", kRefused},
        {PAN_EXPRESSION, "l5", kRefused},
        {PAN_EXPRESSION, "", kRefused},
        {COMP_RATIO_EXPRESSION, "4", 4},
        {COMP_RATIO_EXPRESSION, "4 : 1", 4},
        {COMP_RATIO_EXPRESSION, "inf", kInf},
        {COMP_RATIO_EXPRESSION, "INF", kInf},
        {COMP_RATIO_EXPRESSION, "oo", kInf},
        {COMP_RATIO_EXPRESSION, "\xE2\x88\x9E", kInf},
        {COMP_RATIO_EXPRESSION, "4:1", kRefused},
        {COMP_RATIO_EXPRESSION, "INF : 1", kRefused},
        {COMP_RATIO_EXPRESSION, "-inf", kRefused},
        {COMP_ATTACK_EXPRESSION, "0.5", 0.5},
        {DUCKER_ATTACK_EXPRESSION, "0.08s", 80},
        {DUCKER_HOLD_EXPRESSION, "10.1ms", 10.1},
        {DUCKER_DECAY_EXPRESSION, "50s", 50000},
        {REV_DLY_DLY_TIME_EXPRESSION, "240", 2400},
        {REV_DLY_DLY_TIME_EXPRESSION, "0.24s", 2400},
        {OUTPUT_DLY_TIME_EXPRESSION, "1000", 50000},
        {OUTPUT_DLY_TIME_EXPRESSION, "1s", 50000},
        {OUTPUT_DLY_FRAME_EXPRESSION, "1.5", 150},
        {OUTPUT_DLY_FRAME_EXPRESSION, "1.5frame", 150},
        {OUTPUT_DLY_FRAME_EXPRESSION, "1.5 frame", kRefused},
        {REVERB_LPF_FREQ_EXPRESSION, "5.6k", 5.6},
        {REVERB_LPF_FREQ_EXPRESSION, "5.6kHz", 5.6},
        {REVERB_LPF_FREQ_EXPRESSION, "5600Hz", 5.6},
        {REVERB_LPF_FREQ_EXPRESSION, "5600", 5.6},
        {REVERB_LPF_FREQ_EXPRESSION, "5.6", 0.0056},
        {REVERB_LPF_FREQ_EXPRESSION, "Thru", kRefused},
        {VT_LPF_CUT_OFF_EXPRESSION, "Thru", kInf},
        {VT_LPF_CUT_OFF_EXPRESSION, "through", kInf},
        {VT_LPF_CUT_OFF_EXPRESSION, "THROUGH", kInf},
        {VT_LPF_CUT_OFF_EXPRESSION, "\xE2\x88\x9E", kInf},
        {VT_LPF_CUT_OFF_EXPRESSION, "3.2kHz", 3.2},
        {VT_LPF_CUT_OFF_EXPRESSION, "5", 0.005},
        {VT_LPF_CUT_OFF_EXPRESSION, "-Thru", kRefused},
    };
    for (const ReadCase& c : cases) {
        const RVariant v = c.expr.fromText(c.text);
        // Refused texts end here, since an invalid result has no kind or value to compare.
        if (c.value == kRefused) {
            EXPECT_FALSE(v.isValid()) << '"' << c.text << '"';
            continue;
        }
        ASSERT_TRUE(v.isValid()) << '"' << c.text << '"';
        // Pan positions are integers; every numeric converter gives a float.
        EXPECT_EQ(v.getType(), &c.expr == &PAN_EXPRESSION ? kKindSInt : kKindFloat) << '"' << c.text << '"';
        // Integers are compared exactly. Floats are given a few units in the last place, because
        // scaling by a unit can round: "5600Hz" has to come out as 5.6.
        if (&c.expr == &PAN_EXPRESSION)
            EXPECT_EQ(v.toInt32(nullptr), static_cast<int>(c.value)) << '"' << c.text << '"';
        else
            EXPECT_FLOAT_EQ(v.toFloat(nullptr), static_cast<float>(c.value)) << '"' << c.text << '"';
    }
}

// Kept out of the table because a NaN is unequal to itself and would fail the comparison there.
// The number reader accepts "nan" although it refuses "inf", so a lookup may be handed a NaN.
TEST(TextConverter, NotANumberIsReadAsSuch)
{
    const RVariant v = EQ_GAIN_EXPRESSION.fromText("nan");
    ASSERT_TRUE(v.isValid());
    EXPECT_TRUE(std::isnan(v.toFloat(nullptr)));
}

// fromText does not check a choice against the table. "on" comes back unchanged, and only
// nearestIndex, which is case-sensitive, finds that no such entry exists.
TEST(TextConverter, ChoiceTextsAreTakenAsTheyStand)
{
    const RVariant v = OFF_ON_EXPRESSION.fromText("on");
    EXPECT_EQ(v.getType(), kKindString);
    EXPECT_STREQ(v.toString(nullptr), "on");

    // An overlong text does not give an invalid value: the result is still a string, holding
    // "ERROR:" in place of the text.
    const RVariant tooLong = OFF_ON_EXPRESSION.fromText(std::string(1100, 'a'));
    EXPECT_EQ(tooLong.getType(), kKindString);
    EXPECT_STREQ(tooLong.toString(nullptr), "ERROR:");
}

// Arguments are the text left after the number, the unit, and the prefix letter. Prefix and unit
// may each be absent, but they have to come in that order and use up the whole text, so "Hzk" and
// a trailing space fail.
TEST(TextReaders, UnitSuffixMatchesOnlyTheWholeRest)
{
    EXPECT_TRUE(unit_suffix_matches("", "Hz", "k"));
    EXPECT_TRUE(unit_suffix_matches("k", "Hz", "k"));
    EXPECT_TRUE(unit_suffix_matches("kHz", "Hz", "k"));
    EXPECT_TRUE(unit_suffix_matches("Hz", "Hz", "k"));
    EXPECT_FALSE(unit_suffix_matches("Hzk", "Hz", "k"));
    EXPECT_FALSE(unit_suffix_matches("kHz ", "Hz", "k"));
    // One prefix letter at most, however long the run of them is.
    EXPECT_FALSE(unit_suffix_matches(std::string(100000, 'k'), "Hz", "k"));
    // The unit may contain spaces, which have to match too. This is why a ratio reads "4 : 1" but
    // refuses "4:1".
    EXPECT_TRUE(unit_suffix_matches(" : 1", " : 1", ""));
}

TEST(TextReaders, ReadNumberKeepsTheRestAndRefusesInfinityWords)
{
    // The exponent belongs to the number, so -2.5e1 is -25 and the rest starts right after it.
    // Whether "dB" is a fitting unit is left to the caller.
    const NumberText n = read_number("  -2.5e1dB");
    ASSERT_TRUE(n.ok);
    EXPECT_FLOAT_EQ(n.value, -25.0f);
    EXPECT_EQ(n.rest, "dB");

    // An infinity word spoils the text even after a good number. "in" is refused for a simpler
    // reason: it holds no number at all.
    EXPECT_FALSE(read_number("12inf").ok);
    EXPECT_FALSE(read_number("abc").ok);
    EXPECT_TRUE(read_number("in").ok == false);
    // The explicit length keeps the zero byte inside the string. The rest has to hold both that
    // byte and the x, so the reader may not treat the zero as the end of the text.
    EXPECT_EQ(read_number(std::string("5\0x", 3)).rest, std::string("\0x", 2));
}

// The prefix m works without the unit behind it, just as a bare k does: 250m becomes 0.25 in the
// base unit.
TEST(TextReaders, MilliPrefixScalesDown)
{
    const RVariant v = read_number_with_unit("250m", "s", 1);
    ASSERT_TRUE(v.isValid());
    EXPECT_FLOAT_EQ(v.toFloat(nullptr), 0.25f);
}

}  // namespace

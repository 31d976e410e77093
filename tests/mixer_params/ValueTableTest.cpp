/*
 * Pins chosen entries of the parameter tables, compares tables that must share their contents, and
 * walks the expressions to check that numeric values rise strictly. The first two tests read the
 * tables directly, while the last one goes through the expression interface, so it also covers
 * valueAt() and count(). All comparisons are exact, with no tolerance for rounding.
 */
#include "ValueHelpers.h"

#include "mixer/params/TK46Expressions.h"
#include "mixer/params/TK46Tables.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TK46;

namespace {

constexpr float kMinusInf = -std::numeric_limits<float>::infinity();
constexpr float kPlusInf = std::numeric_limits<float>::infinity();

struct Entry
{
    const char* table;
    float got;
    float want;
};

TEST(ValueTables, TellingEntries)
{
    const Entry entries[] = {
        {"FREQ 0", FREQ_TABLE[0], 16.0f},
        {"FREQ 5", FREQ_TABLE[5], 21.2f},
        {"FREQ 72", FREQ_TABLE[72], 1000.0f},
        {"FREQ 124", FREQ_TABLE[124], 20000.0f},
        {"FADER 0", FADER_LEVEL_TABLE[0], kMinusInf},
        {"FADER 103", FADER_LEVEL_TABLE[103], 0.0f},
        {"FADER 127", FADER_LEVEL_TABLE[127], 6.0f},
        {"REV_DLY_DLY_LEVEL 103", REV_DLY_DLY_LEVEL_TABLE[103], 0.0f},
        {"FADER_10DB 11", FADER_LEVEL_10DB_TABLE[11], -46.66f},
        {"FADER_10DB 12", FADER_LEVEL_10DB_TABLE[12], -43.33f},
        {"FADER_10DB 64", FADER_LEVEL_10DB_TABLE[64], 0.0f},
        {"FADER_10DB 127", FADER_LEVEL_10DB_TABLE[127], 10.0f},
        {"AMP_OUT_GAIN 1", AMP_OUT_GAIN_TABLE[1], -84.2f},
        {"AMP_OUT_GAIN 126", AMP_OUT_GAIN_TABLE[126], -0.1f},
        {"EQ_GAIN 1", EQ_GAIN_TABLE[1], -17.9f},
        {"EQ_Q 60", EQ_Q_TABLE[60], 16.0f},
        {"FX_COMP_RATIO 120", FX_COMP_RATIO_TABLE[120], kPlusInf},
        {"REVERB_INIT_DLY 126", REVERB_INIT_DLY_TABLE[126], 198.4f},
        {"DUCKER_DECAY 155", DUCKER_DECAY_TABLE[155], 50000.0f},
        {"FX_COMP_ATTACK 56", FX_COMP_ATTACK_TABLE[56], 0.0f},
        {"FX_COMP_ATTACK 57", FX_COMP_ATTACK_TABLE[57], 0.092f},
        {"FX_COMP_ATTACK 219", FX_COMP_ATTACK_TABLE[219], 10.12f},
        {"FX_COMP_ATTACK 283", FX_COMP_ATTACK_TABLE[283], 80.0f},
        {"FX_COMP_RELEASE 24", FX_COMP_RELEASE_TABLE[24], 9.3f},
        {"FX_COMP_RELEASE 250", FX_COMP_RELEASE_TABLE[250], 428.8f},
        {"FX_COMP_RELEASE 300", FX_COMP_RELEASE_TABLE[300], 999.0f},
        {"VT_LPF_CUT_OFF 60", VT_LPF_CUT_OFF_TABLE[60], kPlusInf},
        {"REVERB_LPF_FREQ 60", REVERB_LPF_FREQ_TABLE[60], 20.0f},
    };
    // EXPECT_EQ also suits the infinite rows, since infinities of the same sign compare equal
    // where a difference-based check would yield NaN.
    for (const Entry& e : entries)
        EXPECT_EQ(e.got, e.want) << e.table;
    EXPECT_EQ(PAN_TABLE[63], 0);
    EXPECT_EQ(COMPANDER_RELEASE_TABLE.back(), 42300);
}

TEST(ValueTables, RelatedTablesAgree)
{
    // The length comes from the first table only, so FADER_LEVEL_TABLE must be at least as long;
    // further entries there go uncompared.
    EXPECT_TRUE(std::equal(REV_DLY_DLY_LEVEL_TABLE.begin(), REV_DLY_DLY_LEVEL_TABLE.end(), FADER_LEVEL_TABLE.begin()));
    EXPECT_EQ(FX_COMP_ATTACK_TABLE, DUCKER_ATTACK_TABLE);
    EXPECT_EQ(FREQ_TABLE, MBC_XOVER_TABLE);
    // The last entry is left out because the two tables part there: entry 60 is infinity in one
    // and 20.0 in the other.
    EXPECT_TRUE(std::equal(VT_LPF_CUT_OFF_TABLE.begin(), VT_LPF_CUT_OFF_TABLE.end() - 1, REVERB_LPF_FREQ_TABLE.begin()));
    EXPECT_NE(VT_LPF_CUT_OFF_TABLE.back(), REVERB_LPF_FREQ_TABLE.back());
}

// The finders rely on ascending tables; only the leading placeholders may repeat.
TEST(ValueTables, EveryNumericTableAscends)
{
    for (const Pexa::IParameterExpression* e : ALL_EXPRESSIONS) {
        if (e->valueType() == kKindString)
            continue;
        // Entries from index 20000 on are not checked. A count of 0 or 1 leaves no pair to
        // compare.
        const uint32_t n = std::min<uint32_t>(e->count(), 20000);
        bool inLeadingZeros = true;
        for (uint32_t i = 1; i < n; ++i) {
            const float a = e->valueAt(i - 1).toFloat(nullptr);
            const float b = e->valueAt(i).toFloat(nullptr);
            // Once false, the flag stays false, so equal zeros are accepted only at the start. For
            // 0, 0, 0.092 the first pair is skipped and the second is tested as 0 < 0.092; a later
            // 0, 0 pair would fail.
            inLeadingZeros = inLeadingZeros && a == 0.0f && b == 0.0f;
            if (inLeadingZeros)
                continue;
            ASSERT_LT(a, b) << "entry " << i << " of an expression with " << e->count() << " entries";
        }
    }
}

}  // namespace

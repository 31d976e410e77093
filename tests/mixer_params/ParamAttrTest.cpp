/*
 * Compares the attribute table, which is indexed by parameter identifier, with rows written by
 * hand, and pins the identifier numbers that this indexing rests on. An enumerator inserted in the
 * middle would shift the lookups behind it, so the row test and the number test guard the same
 * link from both sides. The last test reaches parameter and meter identifiers by name through Qt's
 * meta-object.
 */
#include "framework/interfaces/RQMeterID.h"
#include "framework/interfaces/RQParamID.h"
#include "mixer/params/RQParamAttr.h"
#include "mixer/params/TK46Expressions.h"

#include <QMetaEnum>

#include <gtest/gtest.h>

namespace {

// One expected table row. The expression is compared by address, so an equal but separate object
// would not pass, and null means that the row has none.
struct Row
{
    int id;
    uint32_t item;
    uint32_t channel;
    RQParamAttr::IndexMode mode;
    const Pexa::IParameterExpression* expression;
};

TEST(ParamAttr, RowsCheckedByHand)
{
    // The rows cover both index modes, each with and without an expression. Channels count from
    // zero: SNDPD4 is channel 3.
    const Row rows[] = {
        {RQParamID::MIC1_P48V, 0, 0, RQParamAttr::Direct, &TK46::OFF_ON_EXPRESSION},
        {RQParamID::MIC2_PAN, 3, 1, RQParamAttr::Nearest, &TK46::PAN_EXPRESSION},
        {RQParamID::SNDPD4_NAME_STR, 149, 3, RQParamAttr::Nearest, nullptr},
        {RQParamID::SNDPD_LEVEL, 160, 0, RQParamAttr::Direct, &TK46::FADER_LEVEL_EXPRESSION},
        {RQParamID::SNDPD_STATE, 159, 0, RQParamAttr::Direct, nullptr},
        {RQParamID::MONITOR2_SOUNDPAD_LEVEL, 314, 0, RQParamAttr::Direct,
         &TK46::FADER_LEVEL_10DB_WITH_UNIT_EXPRESSION},
    };
    for (const Row& r : rows) {
        const RQParamAttr& a = RQ_PARAM_ATTRS_TK46[static_cast<std::size_t>(r.id)];
        EXPECT_EQ(a.item, r.item) << "id " << r.id;
        EXPECT_EQ(a.channel, r.channel) << "id " << r.id;
        EXPECT_EQ(a.indexMode, r.mode) << "id " << r.id;
        EXPECT_EQ(a.expression, r.expression) << "id " << r.id;
    }
}

TEST(ParamAttr, IdentifiersNumberTheRows)
{
    EXPECT_EQ(RQParamID::InvalidID, -1);
    EXPECT_EQ(RQParamID::MIC1_P48V, 0);
    EXPECT_EQ(RQParamID::MIC2_PAN, 8);
    EXPECT_EQ(RQParamID::SNDPD4_NAME_STR, 181);
    EXPECT_EQ(RQParamID::SNDPD_LEVEL, 238);
    EXPECT_EQ(RQParamID::SNDPD_STATE, 239);
    EXPECT_EQ(RQParamID::MONITOR2_SOUNDPAD_LEVEL, 417);
    // The closing enumerator doubles as the count, so a row without an identifier, or an
    // identifier without a row, fails here.
    EXPECT_EQ(static_cast<std::size_t>(RQParamID::NumberOfIDs), RQ_PARAM_ATTRS_TK46.size());

    EXPECT_EQ(RQMeterID::InvalidID, -1);
    EXPECT_EQ(RQMeterID::Input_Ch1, 0);
    EXPECT_EQ(RQMeterID::Input_Ch1_GR, 16);
    EXPECT_EQ(RQMeterID::Input_Ch2_Gate_GR, 48);
    EXPECT_EQ(RQMeterID::Monitor2PostR, 52);
    EXPECT_EQ(RQMeterID::NumberOfIDs, 53);
}

// QML reaches the identifiers by name through the meta-object.
TEST(ParamAttr, EnumerationsAreKnownToTheMetaObject)
{
    // An unknown name gives -1 from keyToValue, the same number as InvalidID, so the check uses an
    // identifier with another value.
    const QMetaEnum params = QMetaEnum::fromType<RQParamID::ID>();
    EXPECT_EQ(params.keyToValue("MIC1_LEVEL"), RQParamID::MIC1_LEVEL);
    EXPECT_STREQ(params.valueToKey(417), "MONITOR2_SOUNDPAD_LEVEL");
    const QMetaEnum meters = QMetaEnum::fromType<RQMeterID::ID>();
    EXPECT_STREQ(meters.valueToKey(RQMeterID::Fx2Send), "Fx2Send");
}

}  // namespace

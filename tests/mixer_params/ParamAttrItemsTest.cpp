// The attribute table against the mixer model's item table: both carry item numbers from
// their own data, so this is where the two would be seen to drift apart.
#include "framework/interfaces/RQParamID.h"
#include "mixer/model/CsmdApi.h"
#include "mixer/model/SmdItemTable.h"
#include "mixer/params/RQParamAttr.h"
#include "mixer/params/TK46Expressions.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

struct Model
{
    std::vector<uint8_t> image = std::vector<uint8_t>(SMD_MIXER_SIZE, 0);
    CsmdApi api{smd_GetMixerAdr(), image.data(), SMD_MIXER_SIZE, 1};
};

TEST(ParamAttrItems, EveryRowNamesAFilledItemAndAChannelItHas)
{
    Model m;
    for (std::size_t id = 0; id < RQ_PARAM_ATTRS_TK46.size(); ++id) {
        const RQParamAttr& a = RQ_PARAM_ATTRS_TK46[id];
        ASSERT_LT(a.item, SMD_ITEM_SLOTS) << "id " << id;
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[a.item];
        ASSERT_NE(item, nullptr) << "id " << id;
        uint16_t channels = 0;
        ASSERT_EQ(m.api.GetChNum(item, &channels), 0u);
        EXPECT_LT(a.channel, channels) << "id " << id << " item " << item->Name;
    }
}

// A row that stores an index must not let the item hold an index past its table, except
// the two known rows whose item range reaches one past the last entry: a reader of the
// stored index has to clamp it before it looks the entry up.
TEST(ParamAttrItems, StoredIndicesStayInsideTheirTables)
{
    const std::set<std::size_t> reachOnePast = {RQParamID::MIC1_VT_VH_LEVEL, RQParamID::GAS_SP_TYPE};
    for (std::size_t id = 0; id < RQ_PARAM_ATTRS_TK46.size(); ++id) {
        const RQParamAttr& a = RQ_PARAM_ATTRS_TK46[id];
        if (a.indexMode != RQParamAttr::Direct || a.expression == nullptr)
            continue;
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[a.item];
        EXPECT_GE(item->Min, 0) << "id " << id << " item " << item->Name;
        const int64_t last = static_cast<int64_t>(a.expression->count()) - 1;
        EXPECT_EQ(item->Max > last, reachOnePast.count(id) == 1) << "id " << id << " item " << item->Name;
        EXPECT_LE(item->Max, last + 1) << "id " << id << " item " << item->Name;
    }
}

// Rows that store the value itself: the item's range lies inside the expression's values,
// and the text rows are character arrays.
TEST(ParamAttrItems, StoredValuesFitTheirExpressions)
{
    for (std::size_t id = 0; id < RQ_PARAM_ATTRS_TK46.size(); ++id) {
        const RQParamAttr& a = RQ_PARAM_ATTRS_TK46[id];
        if (a.indexMode != RQParamAttr::Nearest)
            continue;
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[a.item];
        if (a.expression == nullptr) {
            EXPECT_TRUE(item->AryInfo & 0x8000) << "id " << id << " item " << item->Name;
            continue;
        }
        const Pexa::IParameterExpression& e = *a.expression;
        EXPECT_EQ(e.valueAt(e.nearestIndex(RVariant(item->Min))).toInt32(), item->Min) << "id " << id;
        EXPECT_EQ(e.valueAt(e.nearestIndex(RVariant(item->Max))).toInt32(), item->Max) << "id " << id;
    }
}

}  // namespace

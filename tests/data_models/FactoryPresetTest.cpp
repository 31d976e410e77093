#include "data/models/PresetData.h"
#include "data/models/PresetList.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>

namespace {

struct Simple {
    const char* key;
    const char* id;
};
// Simple mode recalls these by id.
const Simple kSimple[] = {
    {"AltoSingCondenser", "{fc32cd46-a8e3-437f-85c1-e732cfec7ebc}"},
    {"AltoSingDynamic", "{6acd1a80-61f7-457e-92cd-289497e2e847}"},
    {"AltoSingHeadset", "{f068e627-1c3e-4cd5-92ef-028d087e0c5e}"},
    {"AltoTalkCondenser", "{e6136e73-2168-478d-ba45-5ab6ed679be5}"},
    {"AltoTalkDynamic", "{8a2eda0e-1359-40a3-a88e-5b38b414959e}"},
    {"AltoTalkHeadset", "{23822526-5c91-4d10-b32e-eebe11dec311}"},
    {"BassSingCondenser", "{7a0dfde7-1dc7-4ed1-8561-4b885c571319}"},
    {"BassSingDynamic", "{0058b22e-448c-46e3-a7bd-322b101f46a4}"},
    {"BassSingHeadset", "{ce63b701-592c-4438-bafb-8251890ddd2d}"},
    {"BassTalkCondenser", "{e72048a4-1f03-47b1-8cd5-f725dfe84607}"},
    {"BassTalkDynamic", "{b4240935-45ab-4c71-8720-b1ba468ce483}"},
    {"BassTalkHeadset", "{886a7cee-90f6-457a-9027-3be57c3fafc4}"},
    {"SopranoSingCondenser", "{a8c43997-4fd9-44cf-9d45-f87168d07576}"},
    {"SopranoSingDynamic", "{a3e1a363-e2cc-483a-8035-5f1e16740b04}"},
    {"SopranoSingHeadset", "{8cc77809-9c66-48b7-9bfb-a4e5bcc2f1a0}"},
    {"SopranoTalkCondenser", "{f0717f93-b6f9-4ae1-80b7-b3d5c111de9b}"},
    {"SopranoTalkDynamic", "{784e4157-4341-4864-a57e-1ba3345e76ef}"},
    {"SopranoTalkHeadset", "{74aca06f-e02b-40b2-befc-c61d3a4fbe5b}"},
};

}  // namespace

TEST(FactoryPresetTest, TheBuiltInSetHoldsEveryKindAndTheSimpleModeIds)
{
    QTemporaryDir user;
    PresetDataList library(QStringLiteral(":TKController/presets"), user.path());
    library.syncWithLocalFiles();
    PresetManagement::Impl::PresetListImpl list(&library);
    ASSERT_EQ(library.count(), 97);

    const int perKind[Preset::kCategoryCount] = {18, 23, 6, 2, 22, 5, 3, 7, 7, 4};
    for (int n = 0; n < Preset::kCategoryCount; ++n) {
        EXPECT_EQ(library.presetUuids(Preset::categoryMask(n)).size(), perKind[n]) << "kind " << n;
    }
    EXPECT_EQ(list.getPresetIDs(PresetManagement::PresetCategoryMask::All).size(), 97);

    for (const Simple& s : kSimple) {
        const PresetDataList::PresetInfo* entry = library.find(QString::fromLatin1(s.id));
        ASSERT_NE(entry, nullptr) << s.key;
        EXPECT_EQ(entry->preset->presetName(), QStringLiteral("CH1Simple") + QString::fromLatin1(s.key));
        EXPECT_EQ(entry->preset->presetCategory(), "CH1 Simple Preset");
    }

    QStringList fx1;
    for (const PresetManagement::PresetMetaData& meta : list.getPresets(library.presetUuids(Preset::categoryMask(Preset::FX1)))) {
        fx1 << meta.name;
    }
    fx1.sort();
    EXPECT_EQ(fx1, QStringList({"0:Default", "1:Hall", "2:Room", "3:Stage", "4:Delay(Mono)", "5:Delay(Stereo)",
                                "6:Delay->Reverb"}));

    // Every factory preset is listed as such and can be neither renamed nor removed; the four
    // speech and microphone names of each voice kind end in a line feed.
    int lineFeeds = 0;
    for (const QString& id : library.presetUuids(0xFFFFFFFFu)) {
        const PresetDataList::PresetInfo* entry = library.find(id);
        EXPECT_TRUE(entry->fromFactoryFolder);
        EXPECT_EQ(entry->preset->presetType(), 1);
        EXPECT_EQ(entry->preset->chunkBlocks().size(), 1);
        lineFeeds += entry->preset->presetName().endsWith(QLatin1Char('\n')) ? 1 : 0;
    }
    EXPECT_EQ(lineFeeds, 8);
    const QString any = QString::fromLatin1(kSimple[0].id);
    EXPECT_FALSE(list.setMetaData(any, {{"name", "x"}}));
    EXPECT_FALSE(list.remove(any));
    EXPECT_EQ(library.count(), 97);
}

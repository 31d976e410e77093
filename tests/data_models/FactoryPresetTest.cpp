#include "data/models/PresetData.h"
#include "data/models/PresetList.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJSEngine>
#include <QTemporaryDir>
#include <QVariantMap>

#include <map>

namespace {

// Simple mode's answers and the factory preset each recalls, as its own script holds them.
QVariantMap simpleModeRegistry() {
    QFile file(QStringLiteral(TK_SIMPLE_MODE_LOGIC));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString source = QString::fromUtf8(file.readAll());
    source.remove(QStringLiteral(".pragma library"));
    QJSEngine engine;
    engine.evaluate(source, file.fileName());
    return engine.globalObject().property(QStringLiteral("presetRegistry")).toVariant().toMap();
}

// "alto.sing.condenser" -> "AltoSingCondenser"
QString camelName(const QString& key) {
    QString name;
    for (const QString& word : key.split(QLatin1Char('.')))
        name += word.left(1).toUpper() + word.mid(1);
    return name;
}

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

    // Each of simple mode's answers recalls the factory preset named after it.
    const QVariantMap simple = simpleModeRegistry();
    ASSERT_EQ(simple.size(), 18);
    for (auto it = simple.cbegin(); it != simple.cend(); ++it) {
        const PresetDataList::PresetInfo* entry = library.find(it.value().toString());
        ASSERT_NE(entry, nullptr) << it.key().toStdString();
        EXPECT_EQ(entry->preset->presetName(), QStringLiteral("CH1Simple") + camelName(it.key()));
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
    const QString any = simple.first().toString();
    EXPECT_FALSE(list.setMetaData(any, {{"name", "x"}}));
    EXPECT_FALSE(list.remove(any));
    EXPECT_EQ(library.count(), 97);
}

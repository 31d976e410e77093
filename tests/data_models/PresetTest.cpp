/*
 * Runs presets through capture, file, library and recall against a virtual mixer. The fixture
 * registers the mixer, then puts a PresetDataList over a factory and a user folder and a
 * PresetListImpl on top of it. Tests write preset files with make or save, call syncWithLocalFiles
 * where files changed behind the library's back, and query or recall through the list. Mixer
 * values are set and read through db(), and signal spies and a parameter observer show what is
 * announced.
 */
#include "data/models/PresetData.h"
#include "data/models/PresetList.h"

#include "DataFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "data/MBDF.h"
#include "data/UtilityFuncForMBDF_TK46.h"
#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/IParameterDBObserver.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/impl/ImplRegistry.h"
#include "mixer/model/SmdItemTable.h"

using namespace FILECACHE;
using PresetManagement::PresetListOperation;

namespace {

using data_models_test::readBytes;

const QString kVirtual = QStringLiteral("tk46-virtual-device");
const Pexa::ParameterKey kHpf{static_cast<uint16_t>(SmdItem::Mic1HpfFreq), 0};  // in every CH1 kind
const Pexa::ParameterKey kFx1Level{static_cast<uint16_t>(SmdItem::Echo1Level), 0};

// Notes the key of each reported change in order and drops the value; the tests read values from
// the database instead. It must be removed from the database before it goes out of scope.
struct Heard : Pexa::IParameterDBObserver {
    std::vector<Pexa::ParameterKey> keys;
    void onParameterChanged(const Pexa::ParameterKey& key, const RVariant&, void*) override { keys.push_back(key); }
    bool has(const Pexa::ParameterKey& key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
};

// The ASSERT ends just this helper, not the test that called it, so a failed open is reported
// while the test runs on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Ids come from random UUIDs, so tests that compare id lists sort both sides first.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Shares one registry, library and list within a test. The library gets the two folder paths and
// the list a plain pointer to the library, so the library has to outlive the list.
class PresetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry = std::make_unique<Pexa::DeviceRegistry>();
        registry->emplace<TK46::TK46VirtualDevice>(kVirtual.toStdString(), nullptr);
        // Makes the virtual mixer findable for code that gets just a device id, as initToCurrent
        // and recall do.
        ImplRegistry::set(registry.get());
        factory = dir.filePath("factory");
        user = dir.filePath("user");
        // Only the factory folder is made here; the user folder is left to the code that writes
        // into it.
        QDir().mkpath(factory);
        library = std::make_unique<PresetDataList>(factory, user);
        list = std::make_unique<PresetManagement::Impl::PresetListImpl>(library.get());
    }
    // Undoes SetUp backwards: the list goes before the library it points to, and the global
    // registry pointer is cleared before the registry behind it is destroyed.
    void TearDown() override
    {
        list.reset();
        library.reset();
        ImplRegistry::set(nullptr);
        registry.reset();
    }
    TK46::TK46ParameterDB& db()
    {
        return Pexa::device_cast<TK46::TK46VirtualDevice>(registry->find(kVirtual.toStdString()))->parameterDB();
    }
    // A preset captured from the virtual mixer, written into folder.
    QString make(const QString& folder, int category, const QString& name, QUuid uuid = QUuid::createUuid())
    {
        PresetData preset;
        // EXPECT is used because an ASSERT returns without a value, which a function returning
        // QString cannot do.
        EXPECT_EQ(preset.initToCurrent(uuid, kVirtual, category, name, true), MBDF_OK);
        EXPECT_EQ(PresetDataList::exportToFile(folder, preset, false), MBDF_OK);
        // This text, braces included, is both the preset's id in the library and the stem of its
        // file name, which userFile relies on.
        return uuid.toString();
    }
    QString userFile(const QString& id) const { return user + "/" + id + ".tk46preset"; }

    QTemporaryDir dir;
    QString factory;
    QString user;
    std::unique_ptr<Pexa::DeviceRegistry> registry;
    std::unique_ptr<PresetDataList> library;
    std::unique_ptr<PresetManagement::Impl::PresetListImpl> list;
};

}  // namespace

TEST_F(PresetTest, MaskQueriesListEachPresetOfTheAskedKindsOnce)
{
    QSignalSpy updated(library.get(), &PresetDataList::presetDataListUpdated);
    library->syncWithLocalFiles();
    // The update is signalled even when the folders hold nothing.
    EXPECT_EQ(updated.size(), 1);
    EXPECT_TRUE(library->presetUuids(0xFFFFFFFFu).isEmpty());

    const QString simple = make(factory, Preset::CH1Simple, "CH1SimpleAltoSingDynamic");
    // The FX1 and FX2 presets share the name "1:Hall", so a query that told presets apart by name
    // would lose one of them.
    const QString fx1 = make(factory, Preset::FX1, "1:Hall");
    const QString fx2 = make(user, Preset::FX2, "1:Hall");
    const QString pad = make(user, Preset::PadRev, "2:Room");
    library->syncWithLocalFiles();
    EXPECT_EQ(updated.size(), 2);

    struct Case {
        int mask;
        QStringList ids;
    };
    const Case cases[] = {
        {PresetManagement::PresetCategoryMask::None, {}},
        {PresetManagement::PresetCategoryMask::All, {simple, fx1, fx2, pad}},
        {PresetManagement::PresetCategoryMask::CH1Simple | PresetManagement::PresetCategoryMask::FX1, {simple, fx1}},
        {PresetManagement::PresetCategoryMask::SNDPD_FX, {pad}},
        {PresetManagement::PresetCategoryMask::CH2MI, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // Comparing whole lists also catches an id that is listed twice, which a search for each
        // id would miss.
        EXPECT_EQ(sorted(list->getPresetIDs(c.mask)), sorted(c.ids));
    }

    // Unknown ids are skipped, so the answer is shorter than the question.
    const QList<PresetManagement::PresetMetaData> meta = list->getPresets({fx1, "{nope}", pad});
    ASSERT_EQ(meta.size(), 2);
    // Both presets were captured by the same helper with the same arguments for their type; the
    // last field differs because one lies in the factory folder and the other in the user folder.
    EXPECT_EQ(meta[0], (PresetManagement::PresetMetaData{"1:Hall", "FX1 Preset", 0, true}));
    EXPECT_EQ(meta[1], (PresetManagement::PresetMetaData{"2:Room", "PadRev Preset", 0, false}));
}

TEST_F(PresetTest, TheFactoryFolderWinsADuplicateUuidAndIsNeverRemovedOrRenamed)
{
    const QUuid shared = QUuid::createUuid();
    make(factory, Preset::FX1, "0:Default", shared);
    make(user, Preset::FX1, "9:Mine", shared);
    // Within one folder the first name wins: a copy under a later name is ignored.
    const QString mine = make(user, Preset::FX2, "1:First");
    // The tilde sorts after the opening brace of the id in ASCII, so the copy comes second in name
    // order and is the one to be ignored.
    ASSERT_TRUE(QFile::copy(userFile(mine), user + "/~copy.tk46preset"));
    library->syncWithLocalFiles();
    // Four files give two presets: the shared uuid counts once, from the factory folder, and the
    // copy of the FX2 preset does not count.
    EXPECT_EQ(library->count(), 2);
    EXPECT_EQ(library->find(shared.toString())->preset->presetName(), "0:Default");
    EXPECT_TRUE(library->find(shared.toString())->fromFactoryFolder);

    QSignalSpy changed(list.get(), &PresetManagement::PresetList::presetsChanged);
    // The user folder holds a hidden file with the same uuid. The refused calls must not touch
    // that one either, so its bytes are kept for comparison.
    const QByteArray userCopy = readBytes(userFile(shared.toString()));
    EXPECT_FALSE(list->remove(shared.toString()));
    EXPECT_FALSE(list->setMetaData(shared.toString(), {{"name", "1:Renamed"}}));
    EXPECT_FALSE(list->remove("{00000000-0000-0000-0000-000000000001}"));
    // Neither the refused calls on the factory preset nor the removal of an unknown id may
    // announce a change.
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(readBytes(userFile(shared.toString())), userCopy);
    EXPECT_NE(library->find(shared.toString()), nullptr);
    EXPECT_EQ(QDir(factory).entryList(QDir::Files).size(), 1);

    // A user preset goes, file and all.
    EXPECT_TRUE(list->remove(mine));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toInt(), PresetListOperation::Remove);
    EXPECT_EQ(changed[0][1].toMap().value("id").toString(), mine);
    EXPECT_FALSE(QFile::exists(userFile(mine)));
    // The copy under the other name still carries this uuid, yet nothing has synced the library
    // with the folder since the removal, so the id stays unknown.
    EXPECT_EQ(library->find(mine), nullptr);
}

TEST_F(PresetTest, ASavedPresetReadsBackEqualAndRecallsIntoTheMixer)
{
    // Set before saving so that the captured chunk holds 40, the value the recall has to bring
    // back.
    ASSERT_TRUE(db().setValue(kHpf, RVariant(40u), false, nullptr).ok);
    QSignalSpy changed(list.get(), &PresetManagement::PresetList::presetsChanged);
    // The future is waited for at once, so the file and the signal can be checked on the next
    // lines. The name has a letter outside ASCII to test its way through the file.
    ASSERT_TRUE(list->save(kVirtual, Preset::CH1Voice, {{"name", QString::fromUtf8("2.1:Stimme ä")}}).get());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toInt(), PresetListOperation::Refresh);

    const QStringList files = QDir(user).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // The uuid text with braces is 38 characters and ".tk46preset" is 11, which makes 49. The next
    // line takes the id from the first 38.
    EXPECT_EQ(files[0].size(), 49);
    const QString id = files[0].left(38);
    // Refers to the library's own object, so it is used for the comparison with the file and not
    // after the later sync, which may replace that object.
    const PresetData& saved = *library->find(id)->preset;
    PresetData read;
    ASSERT_EQ(PresetDataList::importFromFile(user, files[0], read), MBDF_OK);
    EXPECT_EQ(read.uuidText(), id);
    EXPECT_EQ(read.presetName(), QString::fromUtf8("2.1:Stimme ä"));
    EXPECT_EQ(read.presetCategory(), "CH1 Voice Preset");
    EXPECT_EQ(read.presetType(), 1);  // saved presets carry the factory type byte; the folder decides
    EXPECT_EQ(read.rating(), 0);
    EXPECT_FALSE(list->getPresets({id}).at(0).isFactory);
    ASSERT_EQ(read.chunkBlocks().size(), 1);
    EXPECT_EQ(read.chunkBlocks()[0].chunkID(), "Ch1VoicePreset");
    EXPECT_EQ(read.chunkBlocks()[0].dataSize(), saved.chunkBlocks()[0].dataSize());
    EXPECT_EQ(0, memcmp(read.chunkBlocks()[0].data(), saved.chunkBlocks()[0].data(), saved.chunkBlocks()[0].dataSize()));

    // Moves the mixer away from the saved 40; without this the check after the recall would pass
    // even if nothing had been recalled.
    ASSERT_TRUE(db().setValue(kHpf, RVariant(10u), false, nullptr).ok);
    Heard heard;
    db().addObserver(&heard);
    EXPECT_TRUE(list->recall(kVirtual, id).get());
    db().removeObserver(&heard);
    EXPECT_EQ(db().getValue(kHpf).toUInt32(), 40u);
    EXPECT_TRUE(heard.has(kHpf));

    // A new name is announced with the new metadata and written to the file.
    EXPECT_TRUE(list->setMetaData(id, {{"name", "7:Later"}}));
    EXPECT_EQ(changed.last()[0].toInt(), PresetListOperation::Modify);
    EXPECT_EQ(changed.last()[1].toMap().value("metaData").value<PresetManagement::PresetMetaData>().name, "7:Later");
    // Syncing with the folder and finding the new name again shows that it reached the file and
    // not just memory.
    library->syncWithLocalFiles();
    EXPECT_EQ(library->find(id)->preset->presetName(), "7:Later");

    // Without a name nothing is announced, but the file is written again.
    QFile::remove(userFile(id));
    const qsizetype signals_ = changed.size();
    EXPECT_FALSE(list->setMetaData(id, {}));
    EXPECT_EQ(changed.size(), signals_);
    // The file was deleted above, so its presence proves that the call wrote it again although it
    // answered false.
    EXPECT_TRUE(QFile::exists(userFile(id)));
}

TEST_F(PresetTest, RefusedCapturesAndRecallsWriteNothing)
{
    QSignalSpy changed(list.get(), &PresetManagement::PresetList::presetsChanged);
    PresetData preset;
    // The kinds count from 0, so 10 lies just past the last one and -1 before the first. The same
    // limits are tried again through the list's save.
    EXPECT_EQ(preset.initToCurrent(QUuid::createUuid(), kVirtual, 10, "x", false), MBDF_E_GENERAL);
    EXPECT_EQ(preset.initToCurrent(QUuid::createUuid(), kVirtual, -1, "x", false), MBDF_E_GENERAL);
    EXPECT_FALSE(list->save(kVirtual, PresetManagement::PresetCategoryID::Invalid, {{"name", "x"}}).get());
    EXPECT_FALSE(list->save(kVirtual, 10, {{"name", "x"}}).get());
    EXPECT_FALSE(list->save("no-such-mixer", Preset::FX1, {{"name", "x"}}).get());
    EXPECT_FALSE(list->recall(kVirtual, "{00000000-0000-0000-0000-000000000001}").get());
    EXPECT_TRUE(QDir(user).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(library->count(), 0);
    EXPECT_EQ(changed.size(), 0);
}

TEST_F(PresetTest, ARecallWithABadChunkRecallsNothingFromItButStillNotifies)
{
    PresetData good;
    ASSERT_EQ(good.initToCurrent(QUuid::createUuid(), kVirtual, Preset::FX1, "1:Hall", true), MBDF_OK);
    const MBDFSmdChunkDataBlock& chunk = good.chunkBlocks()[0];
    std::vector<uint8_t> bytes(chunk.chunkDataSize());
    ASSERT_EQ(chunk.chunkData(bytes.data(), uint32_t(bytes.size())), MBDF_OK);
    // Nothing has changed since the capture above, so this is also the level stored in the good
    // chunk.
    const uint32_t level = db().getValue(kFx1Level).toUInt32();

    // An id with no library chunk.
    MBDFSmdChunkDataBlock foreign;
    ASSERT_EQ(foreign.initialize("NoSuchPreset", bytes.data(), uint32_t(bytes.size())), MBDF_OK);
    // A block whose announced chunk size is larger than the bytes it holds.
    MBDFSmdChunkDataBlock shortBlock;
    // Starts as a correct block with a known id, so that the size changed below is the one thing
    // wrong with it.
    ASSERT_EQ(shortBlock.initialize("FX1Preset", bytes.data(), uint32_t(bytes.size())), MBDF_OK);
    std::vector<uint8_t> raw(shortBlock.data(), shortBlock.data() + shortBlock.dataSize());
    // This is the highest byte of the size, so the block now announces at least 0xFF000000 bytes,
    // over four billion, whatever the lower bytes hold.
    raw[20] = 0xFF;  // the size field (big-endian u32) after the 20-byte id
    ASSERT_EQ(shortBlock.setData(raw.data(), uint32_t(raw.size())), MBDF_OK);

    // The bad block fails the recall, the good one after it is still recalled, and the
    // observers hear its change.
    for (const MBDFSmdChunkDataBlock* bad : {&foreign, &shortBlock}) {
        PresetData preset;
        // The bad block comes first: a recall that stopped at the first failure would never reach
        // the good one and leave the level 5 too high.
        ASSERT_EQ(preset.initToBlock(QUuid::createUuid(), good.infoBlock(), {*bad, chunk}), MBDF_OK);
        // Moves the level off the stored one, so both the restored value and the notification can
        // be seen.
        ASSERT_TRUE(db().setValue(kFx1Level, RVariant(level + 5), false, nullptr).ok);
        Heard heard;
        db().addObserver(&heard);
        EXPECT_EQ(preset.recall(kVirtual), MBDF_E_GENERAL);
        db().removeObserver(&heard);
        EXPECT_EQ(db().getValue(kFx1Level).toUInt32(), level);
        EXPECT_TRUE(heard.has(kFx1Level));
    }
    EXPECT_EQ(good.recall("no-such-mixer"), MBDF_E_GENERAL);
}

TEST_F(PresetTest, DamagedForeignAndUnusualFilesAreHandledAsReadersExpect)
{
    const QString kept = make(user, Preset::FX1, "1:Hall");
    const QByteArray good = readBytes(userFile(kept));
    // A damaged copy, and a well-formed file of another product.
    writeBytes(user + "/{damaged}.tk46preset", good.left(good.size() / 2));
    MBDF other;
    uint8_t id[16] = {3};
    // A file of the right kind whose second text is not the "TK46" used elsewhere in these tests;
    // this alone should keep it out of the list.
    ASSERT_EQ(other.initialize("Preset", "XR18", 0, id, 16), MBDF_OK);
    ASSERT_EQ(other.writeAll(QFile::encodeName(user + "/{foreign}.tk46preset").constData(), nullptr, nullptr), MBDF_OK);

    // A newer file with a non-zero reserved byte after the attributes of its file info.
    const QString reservedId = make(dir.path(), Preset::FX2, "1:Reserved");  // outside both folders
    QByteArray reserved = readBytes(dir.filePath(reservedId + ".tk46preset"));
    MBDF parsed;
    ASSERT_EQ(parsed.readAll(QFile::encodeName(dir.filePath(reservedId + ".tk46preset")).constData(), true, nullptr,
                             nullptr),
              MBDF_OK);
    // The place of the first block after the top block is taken from the parser, and the next line
    // makes sure that the file info really starts there before a byte is changed.
    const qsizetype info = qsizetype(parsed.offset(parsed.begin()));
    ASSERT_TRUE(reserved.mid(info, 10) == "#FILE INFO");
    // In the option, the text, number, date and time take 64 + 4 + 8 + 8 = 84 bytes, so offset 85
    // is the second of the four bytes behind them.
    reserved[info + MBDFAbstractBlock::kFixedHeaderSize + 85] = 0x2A;
    writeBytes(user + "/" + reservedId + ".tk46preset", reserved);

    library->syncWithLocalFiles();
    EXPECT_EQ(sorted(library->presetUuids(0xFFFFFFFFu)), sorted({kept, reservedId}));
    // Files that are refused are left out of the library but stay on disk: a sync must not delete
    // what it cannot read.
    EXPECT_TRUE(QFile::exists(user + "/{damaged}.tk46preset"));
    EXPECT_TRUE(QFile::exists(user + "/{foreign}.tk46preset"));

    EXPECT_EQ(library->find(reservedId)->preset->presetName(), "1:Reserved");
}

// A file of another kind in the preset folder is no preset; a preset with an empty chunk is
// one, listed, whose recall fails.
TEST_F(PresetTest, FilesOfAnotherKindAreLeftOutAndAnEmptyChunkFailsOnlyItsRecall)
{
    const QString kept = make(user, Preset::FX1, "1:Hall");
    for (const char* kind : {"ConsoleFiles", "Pad"}) {
        MBDF other;
        // The first letter of the kind makes the two ids differ, so neither file can be dropped as
        // a duplicate of the other.
        uint8_t id[16] = {uint8_t(kind[0])};
        ASSERT_EQ(other.initialize(kind, "TK46", 0, id, 16), MBDF_OK);
        const QString name = user + "/{" + kind + "}.tk46preset";
        ASSERT_EQ(other.writeAll(QFile::encodeName(name).constData(), nullptr, nullptr), MBDF_OK);
    }

    // The file with the empty chunk is made from a good preset, which keeps its file info and so
    // its name and category.
    MBDF empty;
    ASSERT_EQ(empty.readAll(QFile::encodeName(userFile(kept)).constData(), true, nullptr, nullptr), MBDF_OK);
    const QUuid emptyUuid = QUuid::createUuid();
    uint8_t raw[16];
    (void)UtilityFuncForMBDF_TK46::getMBDFTopBlockUuidFromQUuid(emptyUuid, raw, sizeof raw);
    // The new uuid is needed: with the old one the file would count as a duplicate of the kept
    // preset and never be listed.
    ASSERT_EQ(empty.topBlock().initialize("Preset", "TK46", 0, raw, sizeof raw), MBDF_OK);
    // Makes sure that the last block is the chunk before it is removed, as the steps below depend
    // on that order.
    ASSERT_NE(empty.castBlock<MBDFSmdChunkDataBlock>(std::prev(empty.end())), nullptr);
    ASSERT_EQ(empty.removeBlock(std::prev(empty.end())), MBDF_OK);
    // A block with nothing but its tag set, hence with no id, no size and no chunk bytes.
    MBDFAbstractBlock emptyChunk;
    ASSERT_EQ(emptyChunk.setBlockTag(MBDFSmdChunkDataBlock::kTag), MBDF_OK);
    ASSERT_EQ(empty.insertBlock(MBDF::BLOCKINDEX_TAIL, emptyChunk), MBDF_OK);
    const QString emptyId = emptyUuid.toString();
    ASSERT_EQ(empty.writeAll(QFile::encodeName(userFile(emptyId)).constData(), nullptr, nullptr), MBDF_OK);

    library->syncWithLocalFiles();
    EXPECT_EQ(library->count(), 2);
    EXPECT_EQ(sorted(library->presetUuids(0xFFFFFFFFu)), sorted({kept, emptyId}));
    EXPECT_EQ(library->find(emptyId)->preset->presetName(), "1:Hall");
    // The empty chunk shows up at recall and not at load, and the preset beside it still recalls.
    EXPECT_EQ(library->find(emptyId)->preset->recall(kVirtual), MBDF_E_GENERAL);
    EXPECT_EQ(library->find(kept)->preset->recall(kVirtual), MBDF_OK);
}

TEST_F(PresetTest, AnOlderVoiceChunkListingFewerItemsLoadsAndRecallsWhatItLists)
{
    // Another value than the default for a listed item; the reverb send is not listed.
    const T_SMD_ITEM* hpf = smdItem(SmdItem::Mic1HpfFreq);
    // Picks a value that differs from the default if the range allows it: the maximum, or the
    // minimum when the default is the maximum already. A recall that did nothing would then be
    // noticed.
    const int32_t hpfValue = hpf->Max != hpf->Default ? hpf->Max : hpf->Min;
    const std::vector<uint8_t> older =
        data_models_test::chunkWithout("CH1VoiceLib", {SmdItem::Echo1Level}, {{SmdItem::Mic1HpfFreq, hpfValue}});
    ASSERT_FALSE(older.empty());
    // Confirms that leaving out the item made the chunk shorter than the one the current model
    // writes.
    ASSERT_LT(older.size(), db().getChunkData("CH1VoiceLib").size());

    // Captured for its info block alone, which gives the older preset its name and category; its
    // own chunk is not used.
    PresetData current;
    ASSERT_EQ(current.initToCurrent(QUuid::createUuid(), kVirtual, Preset::CH1Voice, "2.9:Older", false), MBDF_OK);
    MBDFSmdChunkDataBlock chunk;
    // The block carries the preset id "Ch1VoicePreset", while the bytes were made under the
    // mixer's library id "CH1VoiceLib".
    ASSERT_EQ(chunk.initialize("Ch1VoicePreset", older.data(), uint32_t(older.size())), MBDF_OK);
    PresetData preset;
    const QUuid uuid = QUuid::createUuid();
    ASSERT_EQ(preset.initToBlock(uuid, current.infoBlock(), {chunk}), MBDF_OK);
    ASSERT_EQ(PresetDataList::exportToFile(user, preset, false), MBDF_OK);

    library->syncWithLocalFiles();
    ASSERT_EQ(list->getPresetIDs(PresetManagement::PresetCategoryMask::CH1Voice), QStringList{uuid.toString()});
    EXPECT_EQ(library->find(uuid.toString())->preset->presetName(), "2.9:Older");

    // Three above the present level, so a recall that reset the missing item to its former value
    // would show.
    const uint32_t echo = db().getValue(kFx1Level).toUInt32() + 3;
    ASSERT_TRUE(db().setValue(kFx1Level, RVariant(echo), false, nullptr).ok);
    ASSERT_TRUE(list->recall(kVirtual, uuid.toString()).get());
    EXPECT_EQ(db().getValue(kHpf).toInt32(), hpfValue);
    EXPECT_EQ(db().getValue(kFx1Level).toUInt32(), echo) << "an item the file does not list keeps its value";
}

TEST_F(PresetTest, ScriptCallbacksSeeTheRefreshBeforeTheOutcome)
{
    QJSEngine engine;
    // The fixture's unique_ptr owns the list. Without this the engine could take it over in
    // newQObject and delete it a second time.
    QJSEngine::setObjectOwnership(list.get(), QJSEngine::CppOwnership);
    engine.globalObject().setProperty("presets", engine.newQObject(list.get()));
    engine.evaluate("var log = []; presets.presetsChanged.connect(function(op) { log.push('signal ' + op) });");
    // The script uses the saved preset right after save returns, without an event loop in between.
    // Kind 7 is found again under mask 0x8000, and its id goes straight into recall.
    engine.evaluate(QString("presets.save('%1', 7, {name: '1:Hall'}, function(e, ok) { log.push('save ' + e + ' ' + ok) });"
                            "presets.save('%1', -1, {name: 'x'}, function(e, ok) { log.push('bad ' + e + ' ' + ok) });"
                            "var ids = presets.getPresetIDs(0x8000);"
                            "var meta = presets.getPresets(ids);"
                            "presets.recall('%1', ids[0], function(e, ok) { log.push('recall ' + e + ' ' + ok) });")
                        .arg(kVirtual));
    // Operation 3 is the refresh, logged before the callback of the save that caused it. The
    // refused save passes null as its error and false as its outcome, and neither it nor the
    // recall adds a signal.
    EXPECT_EQ(engine.evaluate("log.join('|')").toString().toStdString(),
              "signal 3|save null true|bad null false|recall null true");
    EXPECT_EQ(engine.evaluate("meta.length + ' ' + meta[0].name + ' ' + meta[0].isFactory").toString().toStdString(),
              "1 1:Hall false");
}

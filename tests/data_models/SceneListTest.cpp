/*
 * Checks saving, recalling, editing, importing and exporting mixer scenes against a virtual mixer,
 * comparing the list in memory, the file on disk, the emitted signals and the reported outcome.
 * The fixture builds a chain of objects joined by raw pointers: the scene list works on the data
 * list and the file store, and the import/export object on those three. A restart is played by
 * destroying that chain and reading the same path again, while the mixer and the temporary folder
 * live on. Damage is made by editing file bytes directly, and a full disk by a scoped limit on
 * file size.
 */
#include "data/models/ConsoleData.h"
#include "data/models/ConsoleFileList.h"
#include "data/models/DataClock.h"
#include "data/models/SceneList.h"

#include "DataFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include "data/MBDF.h"
#include "data/UtilityFuncForMBDF_TK46.h"
#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/IParameterDBObserver.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/impl/ImplRegistry.h"
#include "mixer/model/SmdItemTable.h"

using namespace FILECACHE;
using SceneManagement::SceneListOperation;

namespace {

using data_models_test::readBytes;
using data_models_test::FileSizeLimit;

const QString kVirtual = QStringLiteral("tk46-virtual-device");
const Pexa::ParameterKey kHpf{static_cast<uint16_t>(SmdItem::Mic1HpfFreq), 0};  // default 27

// Collects the keys of the changes it is told about, in order; values are dropped because the
// tests read them from the database. The database is given a plain pointer, so an instance has to
// be removed again before it goes out of scope.
struct Heard : Pexa::IParameterDBObserver {
    std::vector<Pexa::ParameterKey> keys;
    void onParameterChanged(const Pexa::ParameterKey& key, const RVariant&, void*) override { keys.push_back(key); }
};

// Owns the whole object chain. SetUp leaves an empty list, since the temporary folder is new and
// holds no scene-list file yet.
class SceneListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry = std::make_unique<Pexa::DeviceRegistry>();
        registry->emplace<TK46::TK46VirtualDevice>(kVirtual.toStdString(), nullptr);
        // The registry is published through a global pointer, which does not own it. It has to be
        // set before start() builds objects that look up mixers by name.
        ImplRegistry::set(registry.get());
        path = dir.filePath("consoles/current.tk46");
        start();
    }
    void TearDown() override
    {
        // Teardown runs backwards: first the scene objects, then the global pointer, then the
        // registry, so that the pointer does not outlive what it points to.
        stop();
        ImplRegistry::set(nullptr);
        registry.reset();
    }
    // As the application does at start: read the scene-list file into a fresh list.
    void start()
    {
        // The list is filled before the scene list is built on top of it. The import result is
        // dropped because having no file is normal on the first start; the list then just stays
        // empty.
        list = std::make_unique<ConsoleDataList>();
        files = std::make_unique<ConsoleFiles>(dir.filePath("consoles"));
        (void)files->importFromFile(QString(), path, list.get());
        scenes = std::make_unique<SceneManagement::Impl::SceneListImpl>(list.get(), files.get(), path);
        fileList = std::make_unique<ConsoleFileManagement::Impl::ConsoleFileListImpl>(scenes.get(), files.get(),
                                                                                     list.get(), path);
    }
    // Releases users before what they use: fileList points to scenes, and both point to list and
    // files. The registry stays, so mixer values survive a stop() and start() pair.
    void stop()
    {
        fileList.reset();
        scenes.reset();
        list.reset();
        files.reset();
    }
    // Usable only between SetUp and TearDown, because the lookup result is dereferenced without a
    // check.
    TK46::TK46ParameterDB& db()
    {
        return Pexa::device_cast<TK46::TK46VirtualDevice>(registry->find(kVirtual.toStdString()))->parameterDB();
    }
    // A null comment leaves the key out of the metadata, while an empty but non-null string would
    // be passed on. The tests use the first form for scenes without a comment.
    bool save(const QString& name, const QString& comment = QString())
    {
        QVariantMap meta{{"name", name}};
        if (!comment.isNull()) {
            meta.insert("comment", comment);
        }
        return scenes->save(kVirtual, meta).get();
    }
    // Keeps list order, so comparing two results checks both the identity of the scenes and their
    // sequence.
    QStringList uuids() const
    {
        QStringList out;
        for (const ConsoleData* d : list->listOfConsoleDataRef()) {
            out << d->uuid();
        }
        return out;
    }

    // Declared first and therefore destroyed last: the folder is deleted only after the objects
    // that read and write in it are gone.
    QTemporaryDir dir;
    // The fixture does not create the consoles folder, so it has to exist by the end of the first
    // save for the file to be written.
    QString path;
    std::unique_ptr<Pexa::DeviceRegistry> registry;
    std::unique_ptr<ConsoleDataList> list;
    std::unique_ptr<ConsoleFiles> files;
    std::unique_ptr<SceneManagement::Impl::SceneListImpl> scenes;
    std::unique_ptr<ConsoleFileManagement::Impl::ConsoleFileListImpl> fileList;
};

}  // namespace

TEST_F(SceneListTest, SaveRecallRenameRemoveAndARestartKeepsEverything)
{
    // Each recorded signal holds the operation at position 0 and a map with details such as the
    // index at position 1.
    QSignalSpy changed(scenes.get(), &SceneManagement::SceneList::scenesChanged);
    ASSERT_TRUE(save("Default"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toInt(), SceneListOperation::Add);
    EXPECT_EQ(changed[0][1].toMap().value("index").toInt(), 0);
    EXPECT_EQ(scenes->scenes().at(0).name, "Default");
    EXPECT_TRUE(scenes->scenes().at(0).comment.isEmpty());
    EXPECT_TRUE(QFile::exists(path));

    // Default was saved with the value 27. Moving to 40 before the next save makes the two scenes
    // differ in this parameter, so each recall below has a visible effect.
    ASSERT_TRUE(db().setValue(kHpf, RVariant(40u), false, nullptr).ok);
    ASSERT_TRUE(save("Bright", QString::fromUtf8("hochpass 40 Hz ä")));

    // Recall the first scene: the value comes back and the observers hear the change.
    Heard heard;
    db().addObserver(&heard);
    EXPECT_TRUE(scenes->recall(kVirtual, 0).get());
    // Removed at once, so the keys come from the first recall alone, the step from 40 back to 27.
    db().removeObserver(&heard);
    EXPECT_EQ(db().getValue(kHpf).toUInt32(), 27u);
    // A recall may report many parameters, so the test only asks that this one is among them.
    EXPECT_NE(std::find(heard.keys.begin(), heard.keys.end(), kHpf), heard.keys.end());
    EXPECT_TRUE(scenes->recall(kVirtual, 1).get());
    EXPECT_EQ(db().getValue(kHpf).toUInt32(), 40u);

    EXPECT_TRUE(scenes->setMetaData(0, {{"name", "Base"}}));
    EXPECT_EQ(changed.last()[0].toInt(), SceneListOperation::Modify);
    // Third lands at index 2, behind Base and Bright, so remove(2) takes it away again and two
    // scenes go into the restart.
    ASSERT_TRUE(save("Third"));
    EXPECT_TRUE(scenes->remove(2));
    EXPECT_EQ(changed.last()[0].toInt(), SceneListOperation::Remove);

    // Copies are taken here because stop() destroys the list they come from.
    const QList<SceneManagement::SceneMetaData> before = scenes->scenes();
    const QStringList ids = uuids();
    stop();
    start();
    EXPECT_EQ(scenes->scenes(), before);
    EXPECT_EQ(uuids(), ids);
    EXPECT_EQ(scenes->scenes().at(1).comment, QString::fromUtf8("hochpass 40 Hz ä"));
    EXPECT_TRUE(scenes->scenes().at(0).dateCreated.isValid());
}

TEST_F(SceneListTest, RefusalsChangeNothingAndEmitNothing)
{
    ASSERT_TRUE(save("One"));
    // The bytes of a file with one scene are the reference; the spy is created after that save, so
    // a single signal from here on is already a failure.
    const QByteArray file = readBytes(path);
    QSignalSpy changed(scenes.get(), &SceneManagement::SceneList::scenesChanged);

    // With one scene the only valid index is 0, so -1 and 1 test both edges. The unknown mixer is
    // then tried with the valid index 0, which leaves the mixer name as the sole reason to refuse.
    EXPECT_FALSE(scenes->setMetaData(-1, {{"name", "x"}}));
    EXPECT_FALSE(scenes->remove(1));
    EXPECT_FALSE(scenes->recall(kVirtual, 1).get());
    EXPECT_FALSE(scenes->recall("no-such-mixer", 0).get());
    EXPECT_FALSE(scenes->save("no-such-mixer", {{"name", "x"}}).get());
    EXPECT_EQ(list->removeConsoleData("00000000-0000-0000-0000-000000000000"), MBDF_E_GENERAL);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(list->listOfConsoleDataRef().size(), 1);
    EXPECT_EQ(readBytes(path), file);
}

TEST_F(SceneListTest, ASceneWhoseUuidIsPresentIsRefused)
{
    // Same mixer state, title and comment in the same second give the same uuid.
    DataModels::FrozenClock frozen(QDateTime(QDate(2026, 5, 1), QTime(9, 30, 15)));
    ASSERT_TRUE(save("Same"));
    // Goes to the data list directly with the same title and a null comment, as save() does. The
    // frozen time rules out a new second between the two calls, which would give a different uuid.
    const MBDFResult r = list->addConsoleData(kVirtual, "Same", QString());
    EXPECT_EQ(r, MBDF_E_GENERAL);
    EXPECT_EQ(list->listOfConsoleDataRef().size(), 1);

    // A file holding the same scene twice loads it once.
    MBDF twice;
    uint8_t id[16] = {1};
    // Uses the type and product of a real scene-list file, so the import gets as far as the
    // duplicate scenes.
    ASSERT_FALSE(failed(twice.initialize("ConsoleFiles", "TK46", 0, id, 16)));
    const auto& block = list->listOfConsoleDataRef().at(0)->getConsoleDataBlock();
    // Both copies are inserted before the import, which replaces the contents of the list the
    // block was taken from.
    ASSERT_FALSE(failed(twice.insertBlock(MBDF::BLOCKINDEX_TAIL, block)));
    ASSERT_FALSE(failed(twice.insertBlock(MBDF::BLOCKINDEX_TAIL, block)));
    const QString pack = dir.filePath("twice.tk46");
    ASSERT_FALSE(failed(twice.writeAll(QFile::encodeName(pack).constData(), nullptr, nullptr)));
    ASSERT_TRUE(fileList->importFile(pack).get());
    EXPECT_EQ(list->listOfConsoleDataRef().size(), 1);
}

TEST_F(SceneListTest, ImportAndExportReplaceTheListOnlyWithAConsoleFileOfThisProduct)
{
    ASSERT_TRUE(save("A"));
    ASSERT_TRUE(save("B"));
    const QString pack = dir.filePath("pack.tk46");
    ASSERT_TRUE(fileList->exportFile(pack).get());
    // The list is now only B. Adding the pack's missing scenes to it would give B, A; the order A,
    // B checked below shows that the import replaces the list.
    ASSERT_TRUE(scenes->remove(0));

    QSignalSpy changed(scenes.get(), &SceneManagement::SceneList::scenesChanged);
    ASSERT_TRUE(fileList->importFile(pack).get());
    // One Refresh stands for the whole import; there is no separate Add for the two scenes.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toInt(), SceneListOperation::Refresh);
    ASSERT_EQ(scenes->scenes().size(), 2);
    EXPECT_EQ(scenes->scenes().at(0).name, "A");
    EXPECT_EQ(scenes->scenes().at(1).name, "B");

    // Well-formed files that are not scene lists: another product, another file type; and
    // bytes that are no block data file at all.
    struct Foreign {
        const char* name;
        const char* type;
        const char* product;
    };
    // Through the page's overloads, which keep the reason for the alert.
    ConsoleFileManagement::ConsoleFileList& page = *fileList;
    // Runs the call with an empty callback and returns the reason left behind. The reason is read
    // right after the call, so the operation has to be finished when the call returns.
    const auto refused = [&](bool import, const QString& file) {
        const QUrl url = QUrl::fromLocalFile(file);
        import ? page.importFile(url, QJSValue()) : page.exportFile(url, QJSValue());
        return fileList->lastFailure().toStdString();
    };
    // Each row differs from a real scene-list file in one field only, the product in the first and
    // the type in the second, so either mismatch must be enough for a refusal.
    const Foreign foreign[] = {{"product", "ConsoleFiles", "XR18"}, {"type", "PresetFile", "TK46"}};
    const QByteArray listFile = readBytes(path);
    for (const Foreign& f : foreign) {
        SCOPED_TRACE(f.name);
        MBDF other;
        uint8_t id[16] = {2};
        ASSERT_FALSE(failed(other.initialize(f.type, f.product, 0, id, 16)));
        const QString otherPath = dir.filePath(QString("%1.tk46").arg(f.name));
        ASSERT_FALSE(failed(other.writeAll(QFile::encodeName(otherPath).constData(), nullptr, nullptr)));
        EXPECT_FALSE(fileList->importFile(otherPath).get());
        EXPECT_EQ(refused(true, otherPath), "wrong-kind");
    }
    QFile junk(dir.filePath("junk.tk46"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("TK46 but not really");
    // Closing flushes the buffered bytes; the import opens the file by name and would otherwise
    // find it empty.
    junk.close();
    EXPECT_FALSE(fileList->importFile(junk.fileName()).get());
    EXPECT_EQ(refused(true, junk.fileName()), "wrong-kind");
    EXPECT_FALSE(fileList->importFile(dir.filePath("missing.tk46")).get());
    EXPECT_EQ(refused(true, dir.filePath("missing.tk46")), "not-found");
    EXPECT_FALSE(fileList->exportFile(dir.filePath("no-such-folder/out.tk46")).get());
    EXPECT_EQ(refused(false, dir.filePath("no-such-folder/out.tk46")), "not-found");
    // Still the two scenes and the one Refresh of the good import: the refusals left list, signals
    // and file as they were.
    EXPECT_EQ(scenes->scenes().size(), 2);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(readBytes(path), listFile);
}

// A scene-list file that does not read whole at start: every scene that still reads whole is
// in the list, the file is kept once beside itself before anything is written over it, and
// later saves leave the kept copy alone.
TEST_F(SceneListTest, ADamagedListKeepsItsFileAndRecoversEveryWholeScene)
{
    for (const char* name : {"A", "B", "C", "D"}) {
        ASSERT_TRUE(save(name));
    }
    const QByteArray whole = readBytes(path);
    // The objects are released first because from here on the test writes the scene-list file
    // itself.
    stop();
    MBDF parsed;
    ASSERT_EQ(parsed.readAll(QFile::encodeName(path).constData(), true, nullptr, nullptr), MBDF_OK);
    // Block 0 is the file info; scenes are 1 to 4.
    auto at = [&](int block) { return qsizetype(parsed.offset(parsed.blockIt(uint32_t(block)))); };
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList recovered;
    };
    QByteArray badSize = whole;
    // With B's length unusable, the reader has to find the start of C by other means. Only B is
    // lost, so A, C and D are expected.
    badSize[at(2) + 24] = char(0x7F);  // B's option size now runs past the file
    QByteArray noise = whole;
    // Overwrites B from its first byte up to the first byte of C, header included. The values
    // repeat modulo 256, for instance i = 100 gives 700, stored as 188.
    for (qsizetype i = at(2); i < at(3); ++i) {
        noise[i] = char(i * 7);
    }
    // The first cut keeps 40 bytes of D, so D is not whole, while dropping the last 36 bytes
    // touches no scene. In the last row 12 bytes replace 12, so the offsets hold and only the file
    // type is wrong; its scenes still count as recoverable.
    const Case cases[] = {
        {"cut in the last scene", whole.left(at(4) + 40), {"A", "B", "C"}},
        {"no end block", whole.left(whole.size() - 36), {"A", "B", "C", "D"}},
        {"a size runs past the end", badSize, {"A", "C", "D"}},
        {"noise over a scene", noise, {"A", "C", "D"}},
        {"noise only", QByteArray(3000, '\x5A'), {}},
        {"another kind",
         QByteArray(whole).replace(QByteArray("ConsoleFiles"), QByteArray("Preset\0\0\0\0\0\0", 12)),
         {"A", "B", "C", "D"}},
    };
    const QString kept = path + ".unreadable";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a kept copy, so the one compared below comes from this case.
        QFile::remove(kept);
        {
            // The inner scope closes the file, and so flushes it, before it is loaded.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        // Does by hand what start() does, but through loadSceneList, which reports damage and the
        // number of scenes recovered. Replacing list and files is possible because scenes, which
        // points to both, is null at this point.
        list = std::make_unique<ConsoleDataList>();
        files = std::make_unique<ConsoleFiles>(dir.filePath("consoles"));
        // Starts at -1 so that a count left unset cannot pass for the 0 expected in the noise-only
        // case.
        int recovered = -1;
        EXPECT_TRUE(files->loadSceneList(path, list.get(), recovered));
        scenes = std::make_unique<SceneManagement::Impl::SceneListImpl>(list.get(), files.get(), path);
        QStringList names;
        for (const auto& scene : scenes->scenes()) {
            names << scene.name;
        }
        EXPECT_EQ(names, c.recovered);
        EXPECT_EQ(recovered, c.recovered.size());
        EXPECT_EQ(readBytes(path), c.bytes) << "nothing is written at start";

        QString keptAs;
        // Has to come before the first save, which overwrites the damaged file.
        ASSERT_TRUE(scenes->keepUnreadableFile(&keptAs));
        EXPECT_EQ(keptAs, kept);
        // The first save replaces the damaged file; the second shows that the list, by then
        // intact, is not copied over the kept bytes.
        ASSERT_TRUE(save("E"));
        ASSERT_TRUE(save("F"));
        EXPECT_EQ(readBytes(kept), c.bytes);
        // Released while list and files are alive, because the next round replaces both.
        scenes.reset();

        // The list written since reads whole.
        ConsoleDataList again;
        // The recovered scenes plus E and F: 3 + 2 = 5 after noise over one scene, 0 + 2 = 2 after
        // noise only.
        int none = -1;
        EXPECT_FALSE(files->loadSceneList(path, &again, none));
        EXPECT_EQ(again.listOfConsoleDataRef().size(), c.recovered.size() + 2);
    }
    // A file that reads whole is no damage.
    ConsoleDataList fine;
    int recovered = -1;
    EXPECT_FALSE(files->loadSceneList(path, &fine, recovered));
    // A missing file is the normal first start and is not reported as damage either.
    EXPECT_FALSE(files->loadSceneList(dir.filePath("missing.tk46"), &fine, recovered));
    stop();
}

TEST_F(SceneListTest, AFailedListWriteKeepsTheOldFileAndIsWrittenAgainLater)
{
    ASSERT_TRUE(save("Kept"));
    const QByteArray good = readBytes(path);
    {
        // While this object lives, a file cannot grow past 64 bytes, which is too small for a list
        // of scenes.
        FileSizeLimit limit(64);
        ASSERT_TRUE(save("Pending"));  // the screen is not told
        // The save succeeded in memory, so the failed write shows only in this flag and in the old
        // bytes still on disk.
        EXPECT_TRUE(scenes->writePending());
        EXPECT_EQ(readBytes(path), good);
    }
    // The next change writes the whole list.
    ASSERT_TRUE(scenes->setMetaData(0, {{"comment", "still here"}}));
    // The limit is gone, so the change to scene 0 writes the full list and carries Pending to disk
    // with it; the restart proves it.
    EXPECT_FALSE(scenes->writePending());
    stop();
    start();
    ASSERT_EQ(scenes->scenes().size(), 2);
    EXPECT_EQ(scenes->scenes().at(1).name, "Pending");

    // With no further change, shutting down writes it.
    {
        FileSizeLimit limit(64);
        ASSERT_TRUE(scenes->setMetaData(1, {{"name", "Renamed"}}));
    }
    // The limit has ended but nothing has triggered another write. stop() only resets pointers, so
    // the write has to happen during destruction, where scenes goes while list and files still
    // exist.
    EXPECT_TRUE(scenes->writePending());
    stop();
    start();
    EXPECT_EQ(scenes->scenes().at(1).name, "Renamed");
}

TEST_F(SceneListTest, CallbacksSeeTheOutcomeAfterTheSignal)
{
    QJSEngine engine;
    // An object wrapped by newQObject otherwise belongs to the script engine, whose garbage
    // collector could delete what the unique_ptr also deletes.
    QJSEngine::setObjectOwnership(scenes.get(), QJSEngine::CppOwnership);
    engine.globalObject().setProperty("scenes", engine.newQObject(scenes.get()));
    engine.evaluate("var log = []; scenes.scenesChanged.connect(function(op) { log.push('signal ' + op) });");
    // Index 5 does not exist, since the list holds one scene by then. The single arg() call fills
    // both %1 markers.
    engine.evaluate(QString("scenes.save('%1', {name: 'From script'}, function(e, ok) { log.push('save ' + e + ' ' + ok) });"
                            "scenes.recall('%1', 5, function(e, ok) { log.push('recall ' + e + ' ' + ok) });")
                        .arg(kVirtual));
    // No event loop runs in between, so signal and callbacks must fire inside evaluate(). A
    // refused recall is not an error: its first argument is null and only the second is false.
    EXPECT_EQ(engine.evaluate("log.join('|')").toString().toStdString(), "signal 0|save null true|recall null false");
    EXPECT_EQ(engine.evaluate("scenes.scenes[0].name").toString().toStdString(), "From script");
}

// What the page tells the user about a failed import or export: the list keeps the reason.
TEST_F(SceneListTest, AFailedImportOrExportKeepsItsReason)
{
    ASSERT_TRUE(save("A"));
    const QString good = dir.filePath("good.tk46");
    // Returns the reason after one operation, with an empty string for success.
    const auto run = [this](bool import, const QString& file) {
        const QUrl url = QUrl::fromLocalFile(file);
        ConsoleFileManagement::ConsoleFileList& invokable = *fileList;  // the page's overloads
        if (import) {
            invokable.importFile(url, QJSValue());
        } else {
            invokable.exportFile(url, QJSValue());
        }
        return fileList->lastFailure().toStdString();
    };
    // Makes the good file that the damaged copy and the last case need, and checks that success
    // leaves no reason.
    ASSERT_EQ(run(false, good), "");
    const auto write = [](const QString& file, const QByteArray& bytes) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    const QByteArray whole = readBytes(good);
    ASSERT_TRUE(write(dir.filePath("damaged.tk46"), whole.left(whole.size() / 2)));
    ASSERT_TRUE(write(dir.filePath("text.tk46"), "a text file, not a console file\n"));
    MBDF preset;
    uint8_t id[16] = {3};
    ASSERT_FALSE(failed(preset.initialize("PresetFile", "TK46", 0, id, 16)));
    ASSERT_FALSE(failed(preset.writeAll(QFile::encodeName(dir.filePath("preset.tk46")).constData(), nullptr, nullptr)));

    struct Case {
        const char* what;
        bool import;
        QString file;
        rlim_t sizeLimit;  // 0: none
        const char* reason;
    };
    // The reasons separate content from access: half a real file is damaged, readable bytes of
    // another sort are the wrong kind. The good import comes last to show that it clears the
    // reason left by the full disk.
    const Case cases[] = {
        {"a file cut short", true, dir.filePath("damaged.tk46"), 0, "damaged"},
        {"a text file", true, dir.filePath("text.tk46"), 0, "wrong-kind"},
        {"a preset file", true, dir.filePath("preset.tk46"), 0, "wrong-kind"},
        {"no file", true, dir.filePath("missing.tk46"), 0, "not-found"},
        {"no folder", false, QStringLiteral("/proc/no-such-folder/scenes.tk46"), 0, "not-found"},
        // sysfs refuses new files even to root.
        {"a folder nobody may write", false, QStringLiteral("/sys/scenes.tk46"), 0, "permission-denied"},
        {"a full disk", false, dir.filePath("full.tk46"), 64, "disk-full"},
        {"a good file again", true, good, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one round only, so a limit set for one case does not reach the next.
        std::unique_ptr<FileSizeLimit> limit(c.sizeLimit ? new FileSizeLimit(c.sizeLimit) : nullptr);
        EXPECT_EQ(run(c.import, c.file), c.reason);
    }
    EXPECT_EQ(scenes->scenes().size(), 1);
}

/*
 * Checks sound-pad files, each holding a mixer's pad settings and six sounds, and the packs that
 * bundle several of them. The list under test writes one file per entry into a folder, and the
 * tests watch the list, the folder's bytes, the signals and the kept failure reason together. A
 * pack goes through export, damage or renaming, and import; a refused import must leave list and
 * folder exactly as they were. Sounds are raw objects passed inside variants: the fixture frees
 * those it makes, while the tests delete those the list hands back.
 */
#include "data/models/DataClock.h"
#include "data/models/SoundPadFileData.h"

#include "DataFiles.h"

#include <gtest/gtest.h>

#include <QAudioFormat>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

#include "audio/SoundData.h"
#include "data/MBDF.h"
#include "data/MBDFFileBlock.h"
#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/impl/ImplRegistry.h"
#include "mixer/model/SmdItemTable.h"

using namespace FILECACHE;

namespace {

using data_models_test::readBytes;
using data_models_test::FileSizeLimit;

const QString kVirtual = QStringLiteral("tk46-virtual-device");
// A pad setting, used to show that a recall puts the stored value back into the mixer.
const Pexa::ParameterKey kPadLevel{static_cast<uint16_t>(SmdItem::SoundpadLevel), 1};

// A failed ASSERT leaves only this helper, not the calling test. The file is flushed and closed on
// return, so it can be read straight after.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every file of a folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Comparing two of these maps catches added, missing, renamed and changed files at once.
    // Hidden files and subfolders are not included.
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        out.insert(name, readBytes(QDir(folder).filePath(name)));
    }
    return out;
}

// Holds the registry, the list under test and the input sounds, all working inside one temporary
// folder.
class SoundPadFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry = std::make_unique<Pexa::DeviceRegistry>();
        registry->emplace<TK46::TK46VirtualDevice>(kVirtual.toStdString(), nullptr);
        ImplRegistry::set(registry.get());
        folder = dir.filePath("SoundPadFile");
        // The folder must exist before the list is pointed at it, because the list ignores a
        // folder that does not exist.
        QDir().mkpath(folder);
        list = std::make_unique<SoundPadFileDataList>();
        list->setSoundPadFileDir(folder);
    }
    void TearDown() override
    {
        // The list goes before the sounds that were passed to it, and the global pointer is
        // cleared before the registry it refers to is freed.
        list.reset();
        qDeleteAll(sounds);
        ImplRegistry::set(nullptr);
        registry.reset();
    }
    TK46::TK46ParameterDB& db()
    {
        return Pexa::device_cast<TK46::TK46VirtualDevice>(registry->find(kVirtual.toStdString()))->parameterDB();
    }
    // A pad sound of `frames` 16-bit mono samples, each pad's different.
    QVariant sound(int pad, int frames)
    {
        // Belongs to the sounds list and is freed in TearDown; the returned variant carries only
        // the pointer.
        auto* s = new SoundPadIO::SoundData;
        QAudioFormat format;
        format.setSampleRate(48000);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        s->setFormat(format);
        // Two bytes for each 16-bit mono sample, so 100 frames make 200 bytes.
        QByteArray pcm(frames * 2, '\0');
        for (int i = 0; i < pcm.size(); ++i) {
            // The step depends on the pad: pad 0 starts 0, 3, 6 and pad 1 starts 0, 4, 8. A sound
            // that comes back on the wrong pad is therefore noticed. The mask keeps values within
            // 0 to 127.
            pcm[i] = char((i * (pad + 3)) & 0x7F);
        }
        s->pcm()->setData(pcm);
        sounds.append(s);
        // Stored as a QObject pointer because the reading side asks the variant for exactly that
        // type.
        return QVariant::fromValue(static_cast<QObject*>(s));
    }
    QVariantList pads(int frames = 100)
    {
        QVariantList out;
        for (int pad = 0; pad < SoundPadFileData::kPadCount; ++pad) {
            // Lengths differ as well, from 100 to 105 frames by default, so a mix-up between pads
            // also changes the size.
            out << sound(pad, frames + pad);
        }
        return out;
    }
    bool add(const QString& title, const QVariantList& data)
    {
        return list->addSoundPadFileDataCallback(kVirtual, title, data).get();
    }
    QStringList titles() const
    {
        QStringList out;
        for (const SoundPadFileData* f : list->files()) {
            out << f->title();
        }
        return out;
    }

    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<Pexa::DeviceRegistry> registry;
    std::unique_ptr<SoundPadFileDataList> list;
    // Owning pointers; qDeleteAll in TearDown frees them, even if a test has taken a sound out of
    // its input.
    QList<SoundPadIO::SoundData*> sounds;
};

// The list's entries by uuid: files made in the same second list in file-name order.
QStringList entries(const QVariantList& list)
{
    QStringList out;
    for (const QVariant& v : list) {
        const QVariantMap m = v.toMap();
        // Uuid, title and date in one string, so that a round trip losing one of them shows up in
        // the comparison.
        out << m.value("uuid").toString() + " " + m.value("name").toString() + " " + m.value("date").toString();
    }
    out.sort();
    return out;
}

// A variant without a sound object gives a marker text, which differs from the empty bytes of a
// pad whose sound is merely empty.
QByteArray pcmOf(const QVariant& v)
{
    auto* s = qobject_cast<SoundPadIO::SoundData*>(v.value<QObject*>());
    return s != nullptr ? s->pcm()->data() : QByteArray("<none>");
}

}  // namespace

TEST_F(SoundPadFileTest, MakeRecallRenameAndRemoveAFile)
{
    // The same settings, sounds and title in the same second give the same uuid: refused.
    DataModels::FrozenClock frozen(QDateTime(QDate(2026, 5, 1), QTime(9, 30, 15)));
    QSignalSpy updated(list.get(), &SoundPadFileDataList::soundPadFileDataListUpdated);
    const QVariantList data = pads();
    ASSERT_TRUE(add("Jingles", data));
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated[0][0].value<SoundPadFileDataList::Operation>(), SoundPadFileDataList::Add);
    ASSERT_EQ(list->files().size(), 1);
    // Held across both renames, which must change this object in place. It is not used after the
    // reload further down, which reads the folder anew.
    SoundPadFileData* file = list->files()[0];
    EXPECT_EQ(file->fileName(), SoundPadFileData::fileNameFor(file->uuid()));
    // 36 characters of a uuid without braces and 8 for the .tk46pad ending.
    EXPECT_EQ(file->fileName().size(), 36 + 8);
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(file->fileName())));

    const bool again = add("Jingles", data);
    EXPECT_FALSE(again);
    EXPECT_EQ(list->files().size(), 1);
    // Exactly six entries are required, one per pad; five are refused rather than filled up.
    EXPECT_FALSE(list->addSoundPadFileDataCallback(kVirtual, "Five", data.mid(0, 5)).get());
    // Neither refused call left a file behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);

    // The pad settings come back into the mixer; the sounds come back on their pads.
    const uint32_t level = db().getValue(kPadLevel).toUInt32();
    // Picks a value that surely differs from the stored one, 50 if that was 0 and otherwise 0, so
    // the recall has something to restore.
    ASSERT_TRUE(db().setValue(kPadLevel, RVariant(level == 0 ? 50u : 0u), false, nullptr).ok);
    EXPECT_TRUE(list->recallCallback(0, kVirtual).get());
    EXPECT_EQ(db().getValue(kPadLevel).toUInt32(), level);
    EXPECT_FALSE(list->recallCallback(1, kVirtual).get());
    // Returns new sound objects that the caller has to delete, as the loop does once each has been
    // compared.
    const QVariantList back = list->soundDataList(0);
    ASSERT_EQ(back.size(), 6);
    for (int pad = 0; pad < 6; ++pad) {
        EXPECT_EQ(pcmOf(back[pad]), pcmOf(data[pad])) << pad;
        delete back[pad].value<QObject*>();
    }

    // Renaming to the same title keeps the file; a new title makes a new one in its place.
    const QUuid first = file->uuid();
    list->renameTitle(0, "Jingles");
    EXPECT_EQ(file->uuid(), first);
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(file->fileName())));
    const QString oldName = file->fileName();
    // The clock is frozen and settings and sounds are unchanged, so the title alone leads to the
    // new uuid. The file name follows from the uuid, so it changes too and the old file must go.
    list->renameTitle(0, "Stingers");
    EXPECT_EQ(updated.last()[0].value<SoundPadFileDataList::Operation>(), SoundPadFileDataList::Modify);
    EXPECT_EQ(updated.last()[1].toMap().value("name").toString(), "Stingers");
    EXPECT_NE(file->uuid(), first);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{file->fileName()});
    EXPECT_NE(file->fileName(), oldName);
    // Reading the folder again shows that the new title is in the file and not just in memory.
    list->reloadCurrentSoundPadFilesDir();
    EXPECT_EQ(titles(), QStringList{"Stingers"});

    // One file is left, so -1 and 1 lie just outside the valid range and 0 is the only index
    // accepted.
    EXPECT_FALSE(list->removeSoundPadFileDataCallback(-1).get());
    EXPECT_FALSE(list->removeSoundPadFileDataCallback(1).get());
    EXPECT_TRUE(list->removeSoundPadFileDataCallback(0).get());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(SoundPadFileTest, APadWithoutASoundKeepsTheOthersOnTheirPads)
{
    QVariantList data = pads();
    // The sound object itself still belongs to the fixture; only the reference in the input is
    // dropped.
    data[2] = QVariant();  // no sound on pad 2
    ASSERT_TRUE(add("Gap", data));
    QList<QByteArray> wavs;
    ASSERT_EQ(list->files()[0]->getFileWavData(wavs), MBDF_OK);
    ASSERT_EQ(wavs.size(), 6);
    // The gap stays as an empty item. Without it the later sounds would each move down one pad.
    EXPECT_TRUE(wavs[2].isEmpty());
    EXPECT_FALSE(wavs[3].isEmpty());

    const QVariantList back = list->soundDataList(0);
    ASSERT_EQ(back.size(), 6);
    for (int pad : {0, 1, 3, 4, 5}) {
        EXPECT_EQ(pcmOf(back[pad]), pcmOf(data[pad])) << pad;
    }
    // The silent pad still yields an object, with no samples but a complete format, so callers
    // need no null check for it.
    auto* empty = qobject_cast<SoundPadIO::SoundData*>(back[2].value<QObject*>());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->pcm()->data().isEmpty());
    EXPECT_EQ(empty->format().sampleRate(), 48000);
    EXPECT_EQ(empty->format().channelCount(), 1);
    EXPECT_EQ(empty->format().sampleFormat(), QAudioFormat::Int16);
    for (const QVariant& v : back) {
        delete v.value<QObject*>();
    }
}

TEST_F(SoundPadFileTest, APackCarriesTheFilesAndABadPackChangesNothing)
{
    ASSERT_TRUE(add("Small", pads(50)));
    // One small and one large file: six sounds of about 100 bytes against six of about 80,000. The
    // size limits below depend on this difference.
    ASSERT_TRUE(add("Large", pads(40000)));
    const QStringList before = entries(list->soundPadFileDataList());
    const QString pack = dir.filePath("all.tk46pad");
    ASSERT_TRUE(list->exportFileCallback(pack).get());

    // An export the disk cannot hold fails while entries are still being made, and leaves
    // the earlier pack as it was (the count of files below finds any temporary left behind).
    const QByteArray exported = readBytes(pack);
    {
        // Half the size of the finished pack, so the export starts writing but cannot complete.
        FileSizeLimit limit(rlim_t(exported.size()) / 2);
        EXPECT_FALSE(list->exportFileCallback(pack).get());
    }
    EXPECT_EQ(readBytes(pack), exported);

    // Round trip: the folder emptied, then the pack brings back titles, dates and uuids.
    ASSERT_TRUE(list->removeSoundPadFileDataCallback(0).get());
    // Index 0 again, because the second file moved up when the first was removed.
    ASSERT_TRUE(list->removeSoundPadFileDataCallback(0).get());
    ASSERT_TRUE(list->importFileCallback(pack).get());
    EXPECT_EQ(entries(list->soundPadFileDataList()), before);
    // Taken after the round trip; the refused imports below are compared with this state.
    const QMap<QString, QByteArray> good = snapshot(folder);
    ASSERT_EQ(good.size(), 2);

    // A single sound-pad file is no pack.
    const QString single = QDir(folder).filePath(list->files()[0]->fileName());
    EXPECT_FALSE(list->importFileCallback(single).get());
    EXPECT_FALSE(list->importFileCallback(dir.filePath("missing.tk46pad")).get());
    EXPECT_EQ(snapshot(folder), good);

    // The second entry's compressed bytes damaged: nothing in the folder changes.
    QByteArray damaged = readBytes(pack);
    {
        MBDF parsed;
        ASSERT_EQ(parsed.readAll(QFile::encodeName(pack).constData(), true, nullptr, nullptr), MBDF_OK);
        // The file info is block 0 and the entries follow it, so two steps from the start reach
        // the second entry. The cast check confirms that it is a file block.
        auto second = std::next(parsed.begin(), 2);
        ASSERT_NE(parsed.castBlock<MBDFFileBlock>(second), nullptr);
        // Starts in the middle of the block, away from its header and name, so the entry looks
        // intact until its data is unpacked.
        const qsizetype at = qsizetype(parsed.offset(second) + (*second)->size() / 2);
        for (qsizetype i = at; i < at + 64; ++i) {
            // XOR with a non-zero value changes every byte it touches, so the damage cannot happen
            // to leave the data as it was.
            damaged[i] = char(damaged[i] ^ 0x5A);
        }
    }
    writeBytes(dir.filePath("damaged.tk46pad"), damaged);
    EXPECT_FALSE(list->importFileCallback(dir.filePath("damaged.tk46pad")).get());
    EXPECT_EQ(snapshot(folder), good);

    // The disk fills while the second entry is extracted.
    {
        // The mean of two different sizes lies between them, so the smaller file fits under the
        // limit and the larger does not.
        FileSizeLimit limit(rlim_t(good.first().size() + good.last().size()) / 2);
        EXPECT_FALSE(list->importFileCallback(pack).get());
    }
    EXPECT_EQ(snapshot(folder), good);
    EXPECT_EQ(entries(list->soundPadFileDataList()), before);
    // Looks for leftovers of extraction next to the folder, hidden ones included, which snapshot()
    // would not see.
    EXPECT_TRUE(QDir(dir.path()).entryList({".SoundPadFile*"}, QDir::AllEntries | QDir::Hidden).isEmpty());

    // An entry named to leave the folder refuses the whole pack.
    QByteArray escaping = readBytes(pack);
    const QByteArray name = list->files()[0]->fileName().toLatin1();
    const qsizetype at = escaping.indexOf(name);
    ASSERT_GE(at, 0);
    // Three characters replace three, so the stored lengths and the positions of the blocks stay
    // valid and only the name is wrong.
    escaping.replace(at, 3, "../");
    writeBytes(dir.filePath("escaping.tk46pad"), escaping);
    EXPECT_FALSE(list->importFileCallback(dir.filePath("escaping.tk46pad")).get());
    EXPECT_EQ(list->lastFailure(), "unsafe-name");
    EXPECT_EQ(snapshot(folder), good);
    // Nothing was written beside the folder: only the three packs are there.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

namespace {

// A pack of the given kind holding each file of `source` under the name given with it.
bool writePack(const QString& path, const char* kind, const QString& source,
               const QList<QPair<QString, QString>>& entries)
{
    // The files are copied under their entry names into a folder of their own, because a block is
    // built from a folder and a file name.
    const QString staging = source + ".named";
    QDir().mkpath(staging);
    MBDF pack;
    uint8_t uuid[16] = {1, 2, 3};
    if (pack.initialize(kind, "TK46", 0, uuid, 16) != MBDF_OK) {
        return false;
    }
    for (const auto& [file, entryName] : entries) {
        // A name starting with ../ would put the copy outside the staging folder, so a plain name
        // is used on disk and the wanted one is written into the entry later.
        const QString named = QDir(staging).filePath(entryName.startsWith("../") ? "escape" : entryName);
        // QFile::copy does not overwrite, and the staging folder is reused by later calls.
        QFile::remove(named);
        if (!QFile::copy(file, named)) {
            return false;
        }
        MBDFFileBlock entry;
        if (entry.initialize("PadFile", false, QFile::encodeName(staging).constData(),
                             QFile::encodeName(QFileInfo(named).fileName()).constData(), true, 6, 0) != MBDF_OK) {
            return false;
        }
        // The stored name is what the pack says, whatever the file was called.
        QByteArray option(reinterpret_cast<const char*>(entry.option()), qsizetype(entry.optionSize()));
        const QByteArray stored = entryName.toUtf8();
        // Keeps the first 8 option bytes and replaces the name after them. The first two bytes
        // hold the name's length, high byte first: pads.bin has 8 characters and gives 0 and 8.
        option = option.left(8) + stored;
        option[0] = char(stored.size() >> 8);
        option[1] = char(stored.size() & 0xFF);
        if (entry.setOption(option.constData(), uint32_t(option.size())) != MBDF_OK ||
            pack.insertBlock(MBDF::BLOCKINDEX_TAIL, entry) != MBDF_OK) {
            return false;
        }
    }
    return pack.writeFile(QFile::encodeName(path).constData()) == MBDF_OK;
}

}  // namespace

// A pack is taken whole or not at all: an entry that is not a sound-pad file named as the
// folder names them refuses the pack, the folder stays byte for byte as it was, and the
// refusal says why.
TEST_F(SoundPadFileTest, APackWithAnEntryTheFolderCannotTakeIsRefusedWhole)
{
    ASSERT_TRUE(add("Kept", pads(60)));
    ASSERT_TRUE(add("Also kept", pads(70)));
    const QString padFile = QDir(folder).filePath(list->files()[0]->fileName());
    const QString pack = dir.filePath("pack.tk46pad");
    ASSERT_TRUE(list->exportFileCallback(pack).get());

    // Files of this product that are not pad sets.
    const QString other = dir.filePath("other");
    QDir().mkpath(other);
    // A well-formed file of the same product but another type, so only its kind can be the reason
    // to refuse it.
    const QString preset = QDir(other).filePath("preset");
    {
        MBDF file;
        uint8_t uuid[16] = {9};
        ASSERT_EQ(file.initialize("Preset", "TK46", 0, uuid, 16), MBDF_OK);
        ASSERT_EQ(file.writeFile(QFile::encodeName(preset).constData()), MBDF_OK);
    }
    const QString goodName = list->files()[0]->fileName();
    // Read from the list rather than written out, because two files made in the same second are
    // ordered by file name and either title may come first.
    const QString goodTitle = list->files()[0]->title();
    const QString source = dir.filePath("src");
    // A null kind means that no pack is built for the case; the path then leads to a single
    // pad-set file or to nothing.
    struct Case {
        const char* name;
        const char* kind;
        QList<QPair<QString, QString>> entries;
        const char* refusal;
    } const cases[] = {
        {"a preset file among the pad sets", "Pad", {{padFile, goodName}, {preset, "preset.tk46pad"}}, "wrong-kind"},
        {"a pack inside the pack", "Pad", {{padFile, goodName}, {pack, "nested.tk46pad"}}, "wrong-kind"},
        {"an entry renamed", "Pad", {{padFile, "pads.bin"}}, "unsafe-name"},
        {"a hidden entry", "Pad", {{padFile, ".hidden.tk46pad"}}, "unsafe-name"},
        {"an entry leaving the folder", "Pad", {{padFile, "../x.tk46pad"}}, "unsafe-name"},
        {"a pack of another kind", "Preset", {{padFile, goodName}}, "wrong-kind"},
        {"a single pad-set file", nullptr, {}, "wrong-kind"},
        {"no such file", nullptr, {}, "not-found"},
    };
    const QMap<QString, QByteArray> before = snapshot(folder);
    const QVariantList listed = list->soundPadFileDataList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString path = dir.filePath("bad.tk46pad");
        // Removes the pack of the previous round, so that the last case really finds no file.
        QFile::remove(path);
        if (c.kind != nullptr) {
            ASSERT_TRUE(writePack(path, c.kind, source, c.entries));
        } else if (QString(c.refusal) == "wrong-kind") {
            // The expected refusal tells the two cases without a pack apart: wrong-kind takes an
            // existing pad-set file, not-found keeps the missing path.
            path = padFile;
        }
        EXPECT_FALSE(list->importFileCallback(path).get());
        EXPECT_EQ(list->lastFailure(), c.refusal);
        EXPECT_EQ(snapshot(folder), before);
        EXPECT_EQ(list->soundPadFileDataList(), listed);
    }
    // The same entries, well named and of the right kind, come in and clear the refusal.
    ASSERT_TRUE(writePack(dir.filePath("good.tk46pad"), "Pad", source, {{padFile, goodName}}));
    EXPECT_TRUE(list->importFileCallback(dir.filePath("good.tk46pad")).get());
    EXPECT_EQ(list->lastFailure(), "");
    // Just the one title of the pack remains although the folder held two files: an import
    // replaces the folder's contents and does not add to them.
    EXPECT_EQ(titles(), QStringList{goodTitle});
}

namespace {

// The entries of a pack, in order: each one's option and data bytes.
QList<QByteArray> packEntries(const QString& path)
{
    // An unreadable pack gives an empty result, so callers should check the count before comparing
    // two results.
    QList<QByteArray> out;
    MBDF pack;
    if (pack.readAll(QFile::encodeName(path).constData(), true, nullptr, nullptr) != MBDF_OK) {
        return out;
    }
    for (auto it = pack.begin(); it != pack.end(); ++it) {
        // Blocks of other types, such as the file info, yield null here and are passed over.
        if (const auto* entry = pack.castBlock<MBDFFileBlock>(it)) {
            out << QByteArray(reinterpret_cast<const char*>(entry->option()), qsizetype(entry->optionSize())) +
                       QByteArray(reinterpret_cast<const char*>(entry->data()), qsizetype(entry->dataSize()));
        }
    }
    return out;
}

}  // namespace

TEST_F(SoundPadFileTest, PacksWrittenOneEntryAtATimeStillMatchAndImport)
{
    for (int i = 0; i < 4; ++i) {
        // Sizes grow from 2000 to 11000 frames per pad, so the entries take different amounts of
        // work to compress and must still come out in list order.
        ASSERT_TRUE(add(QString("File %1").arg(i), pads(2000 + 3000 * i)));
    }
    const QStringList before = entries(list->soundPadFileDataList());
    const QString pack = dir.filePath("new.tk46pad");
    ASSERT_TRUE(list->exportFileCallback(pack).get());

    // A pack as written before the entries were compressed side by side: each entry read
    // and deflated while the file is written, in list order.
    const QString older = dir.filePath("older.tk46pad");
    {
        MBDF m;
        const uint8_t uuid[16] = {1, 2, 3};
        ASSERT_EQ(m.initialize("Pad", "TK46", 0, uuid, sizeof uuid), MBDF_OK);
        for (const SoundPadFileData* f : list->files()) {
            MBDFFileBlock entry;
            ASSERT_EQ(entry.initialize("PadFile", false, QFile::encodeName(f->dir()).constData(),
                                       QFile::encodeName(f->fileName()).constData(), false,
                                       MBDFFileBlock::DefaultCompression, 0),
                      MBDF_OK);
            ASSERT_EQ(m.insertBlock(MBDF::BLOCKINDEX_TAIL, entry), MBDF_OK);
        }
        ASSERT_EQ(m.writeAll(QFile::encodeName(older).constData(), nullptr, nullptr), MBDF_OK);
    }
    const QList<QByteArray> written = packEntries(pack);
    // Checked first, because two packs that both failed to read would otherwise compare as equal.
    ASSERT_EQ(written.size(), 4);
    // Equal options and data mean the same names, the same compressed bytes and the same order,
    // whichever way the pack was written.
    EXPECT_EQ(written, packEntries(older));

    for (const QString& path : {older, pack}) {
        SCOPED_TRACE(path.toStdString());
        // The list is emptied before each import, so the entries found afterwards come from that
        // pack alone.
        while (!list->files().isEmpty()) {
            ASSERT_TRUE(list->removeSoundPadFileDataCallback(0).get());
        }
        ASSERT_TRUE(list->importFileCallback(path).get());
        EXPECT_EQ(entries(list->soundPadFileDataList()), before);
    }
}

TEST_F(SoundPadFileTest, TheListKeepsCreationOrderSkipsDamagedFilesAndHoldsNine)
{
    ASSERT_TRUE(add("First", pads()));
    // The name has the form the folder uses, so it is the content that makes the reload pass over
    // the file.
    writeBytes(QDir(folder).filePath("00000000-0000-0000-0000-000000000000.tk46pad"), "TK46 damaged");
    list->reloadCurrentSoundPadFilesDir();
    EXPECT_EQ(titles(), QStringList{"First"});

    // Eight more files after First bring the list to its limit of nine. The varying lengths give
    // each file different sounds.
    for (int i = 2; i <= 9; ++i) {
        ASSERT_TRUE(add(QString("File %1").arg(i), pads(10 + i)));
    }
    EXPECT_FALSE(add("Tenth", pads(5)));
    EXPECT_EQ(list->files().size(), 9);
    // Nine listed files and the damaged one, which is skipped but not deleted; the refused tenth
    // left nothing.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 10);

    // A folder that does not exist leaves the list; an empty one empties it.
    QSignalSpy updated(list.get(), &SoundPadFileDataList::soundPadFileDataListUpdated);
    list->setSoundPadFileDir(dir.filePath("nowhere"));
    EXPECT_EQ(updated.size(), 0);
    EXPECT_EQ(list->files().size(), 9);
    QDir().mkpath(dir.filePath("empty"));
    // This folder exists, so the switch takes place and is announced once, even though the new
    // list is empty.
    list->setSoundPadFileDir(dir.filePath("empty"));
    EXPECT_EQ(updated.size(), 1);
    EXPECT_TRUE(list->files().isEmpty());
}

// What the page tells the user about a failed pack import or export: the list keeps the
// reason, a full disk on the threads that extract the entries included.
TEST_F(SoundPadFileTest, AFailedImportOrExportKeepsItsReason)
{
    ASSERT_TRUE(add("Small", pads(50)));
    ASSERT_TRUE(add("Large", pads(40000)));
    const QString pack = dir.filePath("all.tk46pad");
    ASSERT_TRUE(list->exportFileCallback(pack).get());
    EXPECT_EQ(list->lastFailure(), "");
    // Its size also sets the limits below, so they follow the size of the pack instead of being
    // fixed numbers.
    const QByteArray whole = readBytes(pack);
    writeBytes(dir.filePath("short.tk46pad"), whole.left(whole.size() / 2));
    writeBytes(dir.filePath("text.tk46pad"), "a text file, not a pack\n");
    const QString single = QDir(folder).filePath(list->files()[0]->fileName());

    struct Case {
        const char* what;
        bool import;
        QString file;
        rlim_t sizeLimit;  // 0: none
        const char* reason;
    };
    // The two disk-full rows cover both directions, extraction into the folder and writing a pack.
    // The good pack comes last and must clear the reason left by the row before it.
    const Case cases[] = {
        {"a pack cut short", true, dir.filePath("short.tk46pad"), 0, "damaged"},
        {"a text file", true, dir.filePath("text.tk46pad"), 0, "wrong-kind"},
        {"a single sound-pad file", true, single, 0, "wrong-kind"},
        {"no file", true, dir.filePath("missing.tk46pad"), 0, "not-found"},
        {"a full disk while extracting", true, pack, rlim_t(whole.size()) / 4, "disk-full"},
        {"a full disk while exporting", false, dir.filePath("again.tk46pad"), rlim_t(whole.size()) / 2, "disk-full"},
        {"a folder nobody may write", false, QStringLiteral("/sys/pads.tk46pad"), 0, "permission-denied"},
        {"a good pack again", true, pack, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made only for rows with a limit and destroyed at the end of the round, so the next row
        // writes freely.
        std::unique_ptr<FileSizeLimit> limit(c.sizeLimit ? new FileSizeLimit(c.sizeLimit) : nullptr);
        (void)(c.import ? list->importFileCallback(c.file) : list->exportFileCallback(c.file)).get();
        // The outcome itself is dropped above; the reason alone tells success, which leaves it
        // empty, from failure.
        EXPECT_EQ(list->lastFailure().toStdString(), c.reason);
    }
}

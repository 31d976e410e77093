/*
 * Builds block data files by hand in a temporary folder and checks how MBDF and the preset,
 * sound-pad and console lists judge them. Small builders turn titles, samples and chunks into
 * blocks, which the tests join between a top block and an end block. One test takes MBDF's
 * verdicts, loads the libraries and takes them again. The others fill a list's folder and look at
 * which files are listed and what they give back.
 */
#include "data/MBDF.h"
#include "data/models/ConsoleData.h"
#include "data/models/PresetData.h"
#include "data/models/SoundPadFileData.h"

#include "DataFiles.h"
#include "data/MbdfBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "audio/SoundData.h"

using namespace FILECACHE;

namespace {

// The option is fixed at 88 bytes: 64 + 4 + 8 + 8 + 4. The length in front of the title counts the
// closing zero, so "t" gives length 2 and 6 bytes of data, which rawBlock pads to 8.
Bytes fileInfo(const std::string& title)
{
    Bytes option;
    putField(option, "Ruvaka TK46 Controller", 64);
    putBE(option, 0);
    putField(option, "20240131", 8);
    putField(option, "235959", 8);
    putBE(option, 0);
    Bytes data;
    putBE(data, uint32_t(title.size() + 1));
    return rawBlock("#FILE INFO", "", option, data + text(title) + Bytes{0});
}

// Here the title sits in the option and its length counts no closing zero. "A" makes an option of
// 61 bytes: the size field says 61 while the bytes are padded to 64.
Bytes sceneBlock(const std::string& title, const std::string& uuid)
{
    Bytes option;
    putBE(option, uint32_t(title.size()));
    option = option + text(title);
    putBE(option, 0);
    putField(option, "20240131", 8);
    putField(option, "235959", 8);
    putField(option, uuid, 36);
    return rawBlock("#CONSOLEDATA", "", option, text("scene chunk bytes"));
}

// A 16-bit mono 48 kHz WAV file of the given samples.
Bytes wav(const std::vector<int16_t>& samples)
{
    auto le = [](Bytes& b, uint32_t v, int size) {
        for (int i = 0; i < size; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t bytes = uint32_t(samples.size() * 2);
    Bytes w = text("RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: four samples take 8 bytes, so it is
    // 44 and the whole file 52.
    le(w, 36 + bytes, 4);
    w = w + text("WAVEfmt ");
    le(w, 16, 4);
    le(w, 1, 2);
    le(w, 1, 2);
    le(w, 48000, 4);
    le(w, 96000, 4);
    le(w, 2, 2);
    le(w, 16, 2);
    w = w + text("data");
    le(w, bytes, 4);
    for (int16_t s : samples) le(w, uint16_t(s), 2);
    return w;
}

// The option of a #PADWAV block. Pads count from 0: number 2 comes back as element 2.
Bytes padNumber(uint32_t pad)
{
    Bytes b;
    putBE(b, pad);
    return b;
}

// The id is filled up with zeros to 20 bytes and the chunk size follows, so an 8-byte chunk makes
// 32 bytes of data.
Bytes chunkBlock(const std::string& id, const Bytes& chunk)
{
    Bytes data;
    putField(data, id, 20);
    putBE(data, uint32_t(chunk.size()));
    return rawBlock("#SMD CHUNK", "", {}, data + chunk);
}

void write(const QString& path, const Bytes& bytes)
{
    writeBytes(QFile::encodeName(path).toStdString(), bytes);
}

struct Answers {
    bool preCheck;
    MBDFResult checkedRead;
    MBDFResult read;
    bool valid;
    bool operator==(const Answers& o) const
    {
        return preCheck == o.preCheck && checkedRead == o.checkedRead && read == o.read && valid == o.valid;
    }
};

// Each path gets new MBDF objects, so no reader carries anything over to the next. What could
// still change the answers between two calls is state outside these objects.
std::vector<Answers> answer(const std::vector<std::string>& paths)
{
    std::vector<Answers> out;
    for (const std::string& path : paths) {
        MBDF checked;
        MBDF plain;
        Answers a{MBDF().checkValidity(path.c_str()), checked.readFile(path.c_str(), true, nullptr, nullptr, true),
                  plain.readFile(path.c_str()), false};
        a.valid = plain.isValid();
        out.push_back(a);
    }
    return out;
}

}  // namespace

// How a file is judged never depends on what ran before: the answers are the same before
// and after the preset library, the sound-pad list and the console files have read theirs.
TEST(FileKinds, PreCheckAndReadsAnswerTheSameBeforeAndAfterTheLibrariesLoad)
{
    QTemporaryDir dir;
    const Bytes top = rawTop("Pad", fixedUuid());
    struct Row {
        const char* name;
        Bytes bytes;
        Answers expected;
    };
    // The ways of judging need not agree: a filled file info block is refused by the pre-check and
    // the checked read but taken by the plain read, while an end block with data passes the
    // pre-check and fails both reads.
    const Row rows[] = {
        {"empty", top + rawEnd(), {true, MBDF_OK, MBDF_OK, true}},
        {"scene", rawTop("ConsoleFiles", fixedUuid()) + sceneBlock("A", std::string(36, 'a')) + rawEnd(),
         {true, MBDF_OK, MBDF_OK, true}},
        {"file info", top + fileInfo("t") + rawEnd(), {false, MBDF_E_FORMAT, MBDF_OK, true}},
        {"empty file info", top + rawBlock("#FILE INFO", "", {}, {}) + rawEnd(), {false, MBDF_E_FORMAT, MBDF_OK, true}},
        {"empty pad sound", top + rawBlock("#PADWAV", "", padNumber(1), {}) + rawEnd(),
         {false, MBDF_E_FORMAT, MBDF_OK, true}},
        {"empty chunk", top + rawBlock("#SMD CHUNK", "", {}, {}) + rawEnd(), {false, MBDF_E_FORMAT, MBDF_OK, true}},
        {"empty preset info", top + rawBlock("#PRESET INFO", "", {}, {}) + rawEnd(),
         {false, MBDF_E_FORMAT, MBDF_OK, true}},
        {"entry without a name", top + rawBlock("#FILE", "PadFile", {}, {}) + rawEnd(),
         {false, MBDF_E_FORMAT, MBDF_OK, true}},
        {"end with data", top + rawBlock("#END", "", {}, text("x")), {true, MBDF_E_FORMAT, MBDF_E_FORMAT, false}},
    };
    std::vector<std::string> paths;
    std::vector<Answers> expected;
    for (const Row& row : rows) {
        // The row name is also the file name. The scene row is opened again by that name below, so
        // the two must change together.
        paths.push_back(QFile::encodeName(dir.filePath(row.name)).toStdString());
        writeBytes(paths.back(), row.bytes);
        expected.push_back(row.expected);
    }
    const std::vector<Answers> before = answer(paths);
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_TRUE(before[i] == expected[i]);
    }

    PresetDataList library(QStringLiteral(":TKController/presets"), dir.filePath("user"));
    library.syncWithLocalFiles();
    ASSERT_EQ(library.count(), 97);
    SoundPadFileDataList pads;
    pads.setSoundPadFileDir(dir.path());
    ConsoleFiles consoles(dir.filePath("consoles"));
    ConsoleDataList scenes;
    int recovered = 0;
    (void)consoles.loadSceneList(dir.filePath("scene"), &scenes, recovered);
    EXPECT_EQ(consoles.update(), MBDF_OK);

    const std::vector<Answers> after = answer(paths);
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_TRUE(after[i] == before[i]);
    }
}

// Each list takes only files of its own kind; the others are left out, not shown with a
// made-up title nor loaded as an empty preset.
TEST(FileKinds, ListsLeaveOutFilesOfAnotherKind)
{
    QTemporaryDir dir;
    const Bytes uuid = fixedUuid();
    const Bytes padFile = rawTop("Pad", uuid) + fileInfo("Pads") + chunkBlock("PadParams", Bytes(8, 1)) + rawEnd();
    const Bytes consoleFile = rawTop("ConsoleFiles", uuid) + fileInfo("Scenes") + rawEnd();
    const Bytes presetFile = rawTop("Preset", uuid) + fileInfo("Preset") + rawEnd();

    const QString padDir = dir.filePath("pads");
    QDir().mkpath(padDir);
    // The three files share one extension, so the kind in the top block has to tell them apart.
    write(padDir + "/pads.tk46pad", padFile);
    write(padDir + "/console.tk46pad", consoleFile);
    write(padDir + "/preset.tk46pad", presetFile);
    SoundPadFileDataList pads;
    pads.setSoundPadFileDir(padDir);
    ASSERT_EQ(pads.files().size(), 1);
    EXPECT_EQ(pads.files()[0]->title(), "Pads");

    const QString consoleDir = dir.filePath("consoles");
    // Built before the files are written, because the test does not make this folder itself and
    // writeBytes does not report a write into a missing folder.
    ConsoleFiles consoles(consoleDir);
    write(consoleDir + "/scenes.tk46", consoleFile);
    write(consoleDir + "/pads.tk46", padFile);
    // The end block is 36 bytes, so cutting 8 leaves its tag and option size but takes the data
    // size and the reserved word.
    write(consoleDir + "/damaged.tk46", Bytes(consoleFile.begin(), consoleFile.end() - 8));
    ASSERT_EQ(consoles.update(), MBDF_OK);
    const QList<ConsoleFileInfo> listed = consoles.getFileList(false, false);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].fileName, "scenes.tk46");
}

// One unusable pad sound loses that pad only: the file is listed with its title, the other
// pads keep their sounds, and a rename keeps them too.
TEST(FileKinds, AnEmptyPadSoundLeavesOnlyThatPadSilent)
{
    QTemporaryDir dir;
    const std::vector<int16_t> samples{1, -2, 3, -4};
    write(dir.filePath("set.tk46pad"), rawTop("Pad", fixedUuid()) + fileInfo("Set") +
                                           chunkBlock("PadParams", Bytes(8, 1)) +
                                           rawBlock("#PADWAV", "", padNumber(0), {}) +
                                           rawBlock("#PADWAV", "", padNumber(2), wav(samples)) + rawEnd());
    SoundPadFileDataList pads;
    pads.setSoundPadFileDir(dir.path());
    ASSERT_EQ(pads.files().size(), 1);
    EXPECT_EQ(pads.files()[0]->title(), "Set");
    QList<QByteArray> wavs;
    ASSERT_EQ(pads.files()[0]->getFileWavData(wavs), MBDF_OK);
    // The answer has a place for each pad, so an index is a pad number even where the file holds
    // no block for that pad.
    ASSERT_EQ(wavs.size(), SoundPadFileData::kPadCount);
    EXPECT_TRUE(wavs[0].isEmpty());
    const Bytes expected = wav(samples);
    EXPECT_EQ(wavs[2], QByteArray(reinterpret_cast<const char*>(expected.data()), qsizetype(expected.size())));

    const QVariantList sounds = pads.soundDataList(0);
    ASSERT_EQ(sounds.size(), SoundPadFileData::kPadCount);
    auto pcm = [&](int pad) {
        return qobject_cast<SoundPadIO::SoundData*>(sounds[pad].value<QObject*>())->pcm()->data();
    };
    EXPECT_TRUE(pcm(0).isEmpty());
    // Four samples of 2 bytes make 8: the 44 header bytes are not part of the PCM data.
    EXPECT_EQ(pcm(2).size(), qsizetype(samples.size() * 2));
    // The test deletes the sound objects itself, so pcm must not be called after this loop.
    for (const QVariant& sound : sounds) {
        delete sound.value<QObject*>();
    }

    pads.renameTitle(0, "Renamed");
    ASSERT_EQ(pads.files().size(), 1);
    EXPECT_EQ(pads.files()[0]->title(), "Renamed");
    ASSERT_EQ(pads.files()[0]->getFileWavData(wavs), MBDF_OK);
    EXPECT_EQ(wavs[2].size(), qsizetype(expected.size()));
}

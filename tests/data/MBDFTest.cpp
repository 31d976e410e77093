/*
 * Pins down the MBDF file format and the behaviour of the container class, largely by comparing
 * its files with bytes put together by hand. A container is initialized, typed blocks are
 * initialized and inserted, and the result is written; a second container then reads it back and
 * gives typed views through castBlock. The helpers build one preset twice, as raw bytes and
 * through the API, and record progress and errors. Tests built on startPreset rely on its block
 * order: index 0 is the file info, 1 the preset info, 2 the chunk. Several tests also list the
 * directory, so a leftover temporary file fails them.
 */
#include "data/FileAccessor.h"
#include "data/MBDF.h"
#include "data/MBDFConsoleDataBlock.h"
#include "data/MBDFFileBlock.h"
#include "data/MBDFFileInfoBlock.h"
#include "data/MBDFPadWavBlock.h"
#include "data/MBDFPresetInfoBlock.h"
#include "data/MBDFSmdChunkDataBlock.h"
#include "mixer/device/TK46ParameterDB.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/model/SmdItemTable.h"

#include "MbdfBytes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace FILECACHE;

namespace {

const std::string kPresetFileName = "{a0a1a2a3-a4a5-a6a7-a8a9-aaabacadaeaf}.tk46preset";

// Builds a new database on each call, so the result holds the default values whatever another test
// has set. The recall test uses it as the baseline its changed chunk must differ from.
Bytes fx1LibChunk()
{
    TK46::TK46ParameterDB db;
    return db.getChunkData("FX1Lib");
}

// The preset file as the layout describes it, byte by byte.
Bytes goldenPreset(const Bytes& chunk)
{
    // The option takes 64 + 4 + 8 + 8 + 4 = 88 bytes. With a 36-byte header and 54 data bytes
    // padded to 56, the block fills 180 bytes of the file, the figure the offset checks use.
    Bytes fileInfo;
    putField(fileInfo, "Ruvaka TK46 Controller", 64);
    putBE(fileInfo, 0);
    putField(fileInfo, "20240131", 8);
    putField(fileInfo, "235959", 8);
    putBE(fileInfo, 0);  // attributes and reserved bytes
    Bytes title;
    // The stored length counts the terminating zero: the name has 49 characters, so 50 is written
    // and the field takes 4 + 50 = 54 bytes.
    putBE(title, uint32_t(kPresetFileName.size() + 1));
    title = title + text(kPresetFileName) + Bytes{0};

    Bytes presetInfo;
    putField(presetInfo, "FX1 Preset", 64);
    putBE(presetInfo, 0x76010000u);
    // Matches the User type and rating 0 that startPreset passes; the two have to be changed
    // together.
    presetInfo = presetInfo + Bytes{2, 0, 0, 0, 0, 0, 0, 0};
    Bytes name;
    // Six characters of "1:Hall" plus the terminator. The data is 4 + 7 = 11 bytes, padded to 12,
    // which makes this block 36 + 76 + 12 = 124 bytes.
    putBE(name, 7);
    name = name + text("1:Hall") + Bytes{0};

    // This block has no option: identifier, length and chunk all lie in the data. A 158-byte chunk
    // gives 20 + 4 + 158 = 182 bytes, padded to 184, while the length field still says 158.
    Bytes smd;
    putField(smd, "FX1Preset", 20);
    putBE(smd, uint32_t(chunk.size()));
    smd = smd + chunk;

    return rawTop("Preset", fixedUuid()) + rawBlock("#FILE INFO", "", fileInfo, title) +
           rawBlock("#PRESET INFO", "", presetInfo, name) + rawBlock("#SMD CHUNK", "", {}, smd) + rawEnd();
}

// Fills the container with the same content goldenPreset spells out, so any value changed here
// must be changed there too. The ASSERT macros return from the function they stand in: it
// therefore has to be void, and a failed step ends this helper but not the test that called it.
void startPreset(MBDF& m, const Bytes& chunk)
{
    const Bytes uuid = fixedUuid();
    ASSERT_EQ(m.initialize("Preset", "TK46", 0, uuid.data(), 16), MBDF_OK);
    MBDFFileInfoBlock info;
    ASSERT_EQ(info.initialize("20240131", "235959", kPresetFileName, false, false), MBDF_OK);
    MBDFPresetInfoBlock preset;
    ASSERT_EQ(preset.initialize("FX1 Preset", "1:Hall", MBDFPresetInfoBlock::User, 0), MBDF_OK);
    MBDFSmdChunkDataBlock smd;
    ASSERT_EQ(smd.initialize("FX1Preset", chunk.data(), uint32_t(chunk.size())), MBDF_OK);
    // Insertion order is file order. Other tests fetch the chunk with blockIt(2), so a block added
    // ahead of it would break them.
    ASSERT_EQ(m.insertBlock(MBDF::BLOCKINDEX_TAIL, info), MBDF_OK);
    ASSERT_EQ(m.insertBlock(MBDF::BLOCKINDEX_TAIL, preset), MBDF_OK);
    ASSERT_EQ(m.insertBlock(MBDF::BLOCKINDEX_TAIL, smd), MBDF_OK);
}

// Keeps what a read or write reports, in order. Entries of texts and finished with the same index
// come from the same call.
struct Recorder : IMBDFObserver {
    std::vector<std::string> texts;
    std::vector<bool> finished;
    std::vector<uint32_t> errors;
    // Optional: when set, the flag is raised from inside the callback whose message equals
    // stopText. This stops an operation at a known point without a second thread or any timing.
    volatile bool* stopOn = nullptr;
    std::string stopText;
    void onProgress(int, uint32_t, uint32_t, const char*, const char* message, bool done) override
    {
        texts.push_back(message);
        finished.push_back(done);
        if (stopOn != nullptr && stopText == message) *stopOn = true;
    }
    void onError(int, const char*, uint32_t result) override { errors.push_back(result); }
};

}  // namespace

TEST(MBDF, EmptyContainerIsTheTopBlockThenTheEndBlock)
{
    TempDir dir;
    MBDF m;
    const Bytes uuid = fixedUuid();
    ASSERT_EQ(m.initialize("Preset", "TK46", 0, uuid.data(), 16), MBDF_OK);
    ASSERT_EQ(m.writeFile(dir.file("empty").c_str()), MBDF_OK);
    const Bytes expected = rawTop("Preset", uuid) + rawEnd();
    // The top block is a 36-byte header plus a 36-byte option, 72 bytes; the end block is a bare
    // 36-byte header. Later offsets start from that 72.
    ASSERT_EQ(expected.size(), 108u);
    EXPECT_EQ(readBytes(dir.file("empty")), expected);
    // size() has to predict the file length exactly, headers and padding included.
    EXPECT_EQ(m.size(), 108u);

    MBDF back;
    ASSERT_EQ(back.readFile(dir.file("empty").c_str()), MBDF_OK);
    EXPECT_TRUE(back.isValid());
    EXPECT_EQ(back.blockNum(), 0u);
    EXPECT_TRUE(back.isSameFileType("Preset"));
    EXPECT_TRUE(back.isSameProductName("TK46"));
    EXPECT_TRUE(back.isSameUUID(uuid.data(), 16));
    EXPECT_TRUE(back.checkValidity(dir.file("empty").c_str()));
}

TEST(MBDF, PresetFileMatchesTheLayoutByteForByte)
{
    const Bytes chunk = fx1LibChunk();
    // The totals below hold only for this chunk length. Checking it first makes a changed
    // parameter table fail here rather than as an obscure byte mismatch.
    ASSERT_EQ(chunk.size(), 158u);
    TempDir dir;
    MBDF m;
    startPreset(m, chunk);
    ASSERT_EQ(m.writeFile(dir.file("p").c_str()), MBDF_OK);
    const Bytes expected = goldenPreset(chunk);
    // 72 for the top, 180 file info, 124 preset info, 220 chunk block and 36 for the end.
    ASSERT_EQ(expected.size(), 632u);
    EXPECT_EQ(readBytes(dir.file("p")), expected);
    EXPECT_EQ(m.size(), 632u);
    // A block's offset is the sum of everything before it: 72 + 180 + 124 = 376, where the chunk
    // block's header begins.
    EXPECT_EQ(m.offset(m.blockIt(2)), 72u + 180u + 124u);
}

TEST(MBDF, EveryKindRoundTripsAndReadsBackThroughItsView)
{
    TempDir dir;
    writeBytes(dir.file("pad.src"), Bytes(5000, 0x42) + text("tail"));
    const Bytes uuid = fixedUuid();
    const Bytes chunk = fx1LibChunk();
    MBDF m;
    ASSERT_EQ(m.initialize("Pad", "TK46", 0, uuid.data(), 16), MBDF_OK);
    MBDFFileInfoBlock info;
    ASSERT_EQ(info.initialize("20240229", "010203", std::string(300, 't'), true, true), MBDF_OK);
    MBDFPresetInfoBlock preset;
    // 63 characters is the longest category that still leaves room for a terminator in the 64-byte
    // field. The rating of 200 lies above 127, so reading it through a signed byte would give -56
    // and be noticed.
    ASSERT_EQ(preset.initialize(std::string(63, 'c'), "Näme", MBDFPresetInfoBlock::Factory, 200), MBDF_OK);
    MBDFSmdChunkDataBlock smd;
    ASSERT_EQ(smd.initialize("PadParams", chunk.data(), uint32_t(chunk.size())), MBDF_OK);
    MBDFPadWavBlock wav;
    ASSERT_EQ(wav.initialize(5, text("RIFF....WAVEfmt odd")), MBDF_OK);
    MBDFConsoleDataBlock console;
    ASSERT_EQ(console.initialize("Scene 1", "", "20240101", "120000", "0f0e0d0c-0b0a-0908-0706-050403020100",
                                 chunk.data(), 7),
              MBDF_OK);
    MBDFFileBlock file;
    ASSERT_EQ(file.initialize("PadFile", false, dir.path().c_str(), "pad.src", true, 6, 0), MBDF_OK);
    ASSERT_EQ(m.insertBlock(MBDF::BLOCKINDEX_TAIL, info), MBDF_OK);
    ASSERT_EQ(m.insertBlock(MBDF::BLOCKINDEX_TAIL, preset), MBDF_OK);
    ASSERT_EQ(m.insertBlock(MBDF::BLOCKINDEX_TAIL, smd), MBDF_OK);
    ASSERT_EQ(m.insertBlock(MBDF::BLOCKINDEX_TAIL, wav), MBDF_OK);
    ASSERT_EQ(m.insertBlock(MBDF::BLOCKINDEX_TAIL, console), MBDF_OK);
    // Moves the five blocks already inserted up by one, so the file info is read back at index 1
    // and the console block at index 5.
    ASSERT_EQ(m.insertBlock(0, file), MBDF_OK);  // before the first
    ASSERT_EQ(m.writeFile(dir.file("a").c_str()), MBDF_OK);

    MBDF back;
    ASSERT_EQ(back.readFile(dir.file("a").c_str()), MBDF_OK);
    ASSERT_TRUE(back.isValid());
    ASSERT_EQ(back.blockNum(), 6u);
    ASSERT_EQ(back.writeFile(dir.file("b").c_str()), MBDF_OK);
    // Writing what was just read must reproduce the file, which also covers fields that none of
    // the getters below look at.
    EXPECT_EQ(readBytes(dir.file("a")), readBytes(dir.file("b")));

    auto* f = back.castBlock<MBDFFileBlock>(back.blockIt(0));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->blockSubTag(), "PadFile");
    EXPECT_EQ(f->fileName(), "pad.src");
    EXPECT_TRUE(f->isCompressed());
    auto* i = back.castBlock<MBDFFileInfoBlock>(back.blockIt(1));
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->title(), std::string(300, 't'));
    // 4 length bytes + 300 characters + 1 terminator. The size is the unpadded one, although the
    // data fills 308 bytes in the file.
    EXPECT_EQ(i->dataSize(), 305u);
    EXPECT_EQ(i->creationDate(), "20240229");
    EXPECT_EQ(i->creationTime(), "010203");
    EXPECT_TRUE(i->isHiddenFile());
    EXPECT_TRUE(i->isReadOnly());
    auto* p = back.castBlock<MBDFPresetInfoBlock>(back.blockIt(2));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->presetCategory(), std::string(63, 'c'));
    EXPECT_EQ(p->presetName(), "Näme");
    EXPECT_EQ(p->presetType(), MBDFPresetInfoBlock::Factory);
    EXPECT_EQ(p->rating(), 200);
    auto* s = back.castBlock<MBDFSmdChunkDataBlock>(back.blockIt(3));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->chunkID(), "PadParams");
    EXPECT_EQ(s->chunkDataSize(), 158u);
    auto* w = back.castBlock<MBDFPadWavBlock>(back.blockIt(4));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->padNo(), 5);
    Bytes wavBack;
    ASSERT_EQ(w->wavData(wavBack), MBDF_OK);
    // The sound is 19 bytes long and padded to 20 in the file; the padding byte must not come back
    // as part of it.
    EXPECT_EQ(wavBack, text("RIFF....WAVEfmt odd"));
    auto* c = back.castBlock<MBDFConsoleDataBlock>(back.blockIt(5));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->title(), "Scene 1");
    EXPECT_EQ(c->userComment(), "");
    EXPECT_EQ(c->creationTime(), "120000");
    EXPECT_EQ(c->uuid(), "0f0e0d0c-0b0a-0908-0706-050403020100");
    // 60 fixed bytes plus the 7 characters of "Scene 1". The empty comment adds nothing, and no
    // terminators are counted here, unlike in the file title.
    EXPECT_EQ(c->optionSize(), 67u);
    // A view of the wrong kind is refused.
    EXPECT_EQ(back.castBlock<MBDFPadWavBlock>(back.blockIt(3)), nullptr);
    // end() refers to no block, so the cast gives a null pointer instead of failing.
    EXPECT_EQ(back.castBlock<MBDFPadWavBlock>(back.end()), nullptr);
}

// Reading is tolerant and keeps an unknown block as it is, so that rewriting a file loses nothing.
// The pre-check is the strict path: checkValidity and a read with its last argument set both
// reject the same file.
TEST(MBDF, UnknownTagSurvivesByteForByteButFailsThePreCheck)
{
    TempDir dir;
    // Nine bytes, and the data has five, so both parts need padding. The byte comparison below
    // then covers the padding as well.
    const Bytes fileOption = {0, 1, 0, 0, 0, 0, 0, 0, 'x'};
    const Bytes file = rawTop("ConsoleFiles", fixedUuid()) + rawBlock("#FILE", "PadFile", fileOption, Bytes(5, 1)) +
                       rawBlock("#SOMETHING NEW", "", text("opt"), text("odd data")) + rawEnd();
    writeBytes(dir.file("in"), file);
    MBDF m;
    ASSERT_EQ(m.readFile(dir.file("in").c_str()), MBDF_OK);
    ASSERT_EQ(m.blockNum(), 2u);
    EXPECT_EQ(m.block(m.blockIt(1))->blockTag(), "#SOMETHING NEW");
    EXPECT_EQ(m.block(m.blockIt(0))->blockTag(), "#FILE");
    // block() answers an out-of-range position with a null block object, not a null pointer, which
    // is why the result can be dereferenced here.
    EXPECT_TRUE(m.block(m.end())->isNull());
    ASSERT_EQ(m.writeFile(dir.file("out").c_str()), MBDF_OK);
    EXPECT_EQ(readBytes(dir.file("out")), file);
    EXPECT_FALSE(m.checkValidity(dir.file("in").c_str()));
    EXPECT_EQ(MBDF().readFile(dir.file("in").c_str(), true, nullptr, nullptr, true), MBDF_E_FORMAT);
}

// Each row is one file with the expected result code and the number of blocks the container holds
// afterwards. An error does not empty the container: the file without an end block fails, yet its
// two complete blocks remain.
TEST(MBDF, MalformedFilesGetACodeAndKeepWhatWasRead)
{
    const Bytes top = rawTop("Pad", fixedUuid());
    // 10,485,760 bytes, compared with option and data added together. 16 + (limit - 16) is just
    // accepted, while 16 + (limit - 15) is one too many.
    const uint32_t limit = 0xA00000;
    struct Row {
        const char* what;
        Bytes bytes;
        // Passed on to readFile. The size limit applies when data is loaded, so the same oversized
        // block is rejected with true and accepted with false.
        bool cacheData;
        MBDFResult result;
        uint32_t blocks;
    };
    // The sizes near 2^32 are chosen for the rounding to four bytes: in 32 bits, both 0xFFFFFFFD
    // and 0xFFFFFFFF would round up to 0, and the block would pass as an empty one. The end block
    // must have neither option nor data, yet anything that follows it is ignored. A top option
    // under 36 bytes is an error; a longer one is accepted.
    const Row rows[] = {
        {"option plus data at the limit", top + rawBlock("#BIG", "", Bytes(16, 1), Bytes(limit - 16, 2)) + rawEnd(),
         true, MBDF_OK, 1},
        {"one byte over the limit", top + rawBlock("#BIG", "", Bytes(16, 1), Bytes(limit - 15, 2)) + rawEnd(), true,
         MBDF_E_FORMAT, 0},
        {"over the limit without caching", top + rawBlock("#BIG", "", Bytes(16, 1), Bytes(limit - 15, 2)) + rawEnd(),
         false, MBDF_OK, 1},
        {"no end block", top + rawBlock("#A", "", {}, text("x")) + rawBlock("#B", "", {}, text("y")), true,
         MBDF_E_FORMAT, 2},
        {"top option of 35 bytes", rawBlock("#RUVAKA MBDF", "Pad", Bytes(35, 0), {}) + rawEnd(), true, MBDF_E_FORMAT,
         0},
        {"top option of 40 bytes", rawBlock("#RUVAKA MBDF", "Pad", topOption(fixedUuid()) + Bytes(4, 9), {}) + rawEnd(),
         true, MBDF_OK, 0},
        {"12-character tags have no terminator",
         top + rawBlock("#PRESET INFO", "", Bytes(76, 0), {}) + rawBlock("#CONSOLEDATA", "", Bytes(60, 0), {}) +
             rawEnd(),
         true, MBDF_OK, 2},
        {"data size near 2^32", top + rawBlock("#A", "", {}, {}, 0, 0xFFFFFFFFu) + rawEnd(), false, MBDF_E_FORMAT, 0},
        {"option size near 2^32", top + rawBlock("#A", "", {}, {}, 0xFFFFFFFDu, 0) + rawEnd(), false, MBDF_E_FORMAT,
         0},
        {"data running past the end", top + rawBlock("#A", "", {}, {}, 0, 64) + rawEnd(), true, MBDF_E_FORMAT, 0},
        {"end block cut short", top + Bytes(rawEnd().size() - 1, 0x23), true, MBDF_E_FORMAT, 0},
        {"block without a tag", top + rawBlock("", "", {}, {}) + rawEnd(), true, MBDF_E_FORMAT, 0},
        {"shorter than a header", Bytes(20, 0x23), true, MBDF_E_FORMAT, 0},
        {"bytes after the end block", top + rawEnd() + text("junk"), true, MBDF_OK, 0},
        {"end block with an option", top + rawBlock("#END", "", text("opt!"), {}), true, MBDF_E_FORMAT, 0},
        {"end block with data", top + rawBlock("#END", "", {}, text("data")), true, MBDF_E_FORMAT, 0},
        {"end block with both", top + rawBlock("#END", "", text("o"), text("d")), true, MBDF_E_FORMAT, 0},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeBytes(dir.file("f"), row.bytes);
        MBDF m;
        EXPECT_EQ(m.readFile(dir.file("f").c_str(), row.cacheData), row.result);
        EXPECT_EQ(m.blockNum(), row.blocks);
        EXPECT_EQ(readBytes(dir.file("f")), row.bytes) << "reading changed the file";
        // Reading must not leave a helper file beside the source.
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"f"});
    }
}

TEST(MBDF, TopBlockReadsTheFirst36OptionBytesAndCutsLongNames)
{
    TempDir dir;
    const Bytes uuid = fixedUuid();
    // Four bytes of 9 follow the usual 36. The product name and the identifier must come out as if
    // they were absent.
    writeBytes(dir.file("f"), rawBlock("#RUVAKA MBDF", "Pad", topOption(uuid) + Bytes(4, 9), {}) + rawEnd());
    MBDF m;
    ASSERT_EQ(m.readFile(dir.file("f").c_str()), MBDF_OK);
    EXPECT_EQ(m.productName(), "TK46");
    EXPECT_TRUE(m.isSameUUID(uuid.data(), 16));
    // The length is part of the comparison: a matching 15-byte prefix is not the same identifier.
    EXPECT_FALSE(m.isSameUUID(uuid.data(), 15));

    MBDF names;
    ASSERT_EQ(names.initialize("Pad", "0123456789ABCDEF", 0, uuid.data(), 16), MBDF_OK);
    EXPECT_TRUE(names.isSameProductName("0123456789ABCDEF"));
    // A name of 16 characters fits whole. The 17th is cut without an error, so comparing with the
    // full name then fails; an identifier of the wrong length, by contrast, is refused below.
    ASSERT_EQ(names.initialize("Pad", "0123456789ABCDEFG", 0, uuid.data(), 16), MBDF_OK);
    EXPECT_FALSE(names.isSameProductName("0123456789ABCDEFG"));
    EXPECT_EQ(names.initialize("Pad", "TK46", 0, uuid.data(), 17), MBDF_E_GENERAL);
}

TEST(MBDF, ProgressTextsAndTheStopFlag)
{
    TempDir dir;
    MBDF m;
    startPreset(m, fx1LibChunk());
    Recorder w;
    ASSERT_EQ(m.writeFile(dir.file("p").c_str(), nullptr, &w), MBDF_OK);
    // The middle message comes once for each data block, three times for this preset. The texts
    // are compared exactly, so rewording one in the writer breaks this test.
    EXPECT_EQ(w.texts, (std::vector<std::string>{"Writing top block...", "Writing data blocks...",
                                                 "Writing data blocks...", "Writing data blocks...",
                                                 "Writing end block...", "Finshed."}));
    Recorder r;
    MBDF back;
    ASSERT_EQ(back.readFile(dir.file("p").c_str(), true, nullptr, &r), MBDF_OK);
    EXPECT_EQ(r.texts.front(), "Reading top block...");
    EXPECT_EQ(r.texts.back(), "Finished.");
    EXPECT_TRUE(r.finished.back());

    volatile bool stop = true;
    Recorder stopped;
    // An abort returns MBDF_OK, so the result code alone does not tell a caller that the work was
    // finished. The observer's last text does.
    EXPECT_EQ(back.readFile(dir.file("p").c_str(), true, &stop, &stopped), MBDF_OK);
    // The container held three blocks from the read above. They are gone, so even a read stopped
    // at once discards the earlier content.
    EXPECT_EQ(back.blockNum(), 0u);
    EXPECT_EQ(stopped.texts, std::vector<std::string>{"Aborted."});
    EXPECT_EQ(stopped.finished, std::vector<bool>{true});

    // Stopped part way, a write leaves the old file as it was and nothing beside it.
    const Bytes before = readBytes(dir.file("p"));
    MBDF other;
    const Bytes uuid = fixedUuid();
    ASSERT_EQ(other.initialize("Pad", "TK46", 0, uuid.data(), 16), MBDF_OK);
    MBDFPadWavBlock wav;
    ASSERT_EQ(wav.initialize(0, Bytes(100000, 3)), MBDF_OK);
    ASSERT_EQ(other.insertBlock(MBDF::BLOCKINDEX_TAIL, wav), MBDF_OK);
    // A second block ensures that there is still work left when the first data message raises the
    // flag.
    ASSERT_EQ(other.insertBlock(MBDF::BLOCKINDEX_TAIL, wav), MBDF_OK);
    stop = false;
    Recorder midway;
    midway.stopOn = const_cast<bool*>(&stop);
    midway.stopText = "Writing data blocks...";
    // Targets the existing preset file, so the checks below can show that an aborted write never
    // replaces its destination.
    EXPECT_EQ(other.writeAll(dir.file("p").c_str(), &stop, &midway), MBDF_OK);
    EXPECT_EQ(midway.texts.back(), "Aborted.");
    EXPECT_EQ(readBytes(dir.file("p")), before);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"p"});
}

// The old file must survive a write that runs out of room halfway. A valid 632-byte file is put in
// place first, then a container of over 3 MiB is written to the same path, once under a limit and
// once without.
TEST(MBDF, WriteThatFailsPartWayLeavesTheOldFile)
{
    TempDir dir;
    const std::string path = dir.file("pad.tk46pad");
    MBDF small;
    startPreset(small, fx1LibChunk());
    ASSERT_EQ(small.writeFile(path.c_str()), MBDF_OK);
    const Bytes before = readBytes(path);

    MBDF big;
    const Bytes uuid = fixedUuid();
    ASSERT_EQ(big.initialize("Pad", "TK46", 0, uuid.data(), 16), MBDF_OK);
    MBDFPadWavBlock wav;
    ASSERT_EQ(wav.initialize(0, Bytes(3 * 1024 * 1024, 0x55)), MBDF_OK);
    ASSERT_EQ(big.insertBlock(MBDF::BLOCKINDEX_TAIL, wav), MBDF_OK);

    // A real failure: the file-size limit stops the write in a child process.
    const pid_t child = fork();
    // The limit is set in the child alone, because a lowered hard limit could not be raised again
    // for the rest of the test run.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exceeding the limit raises this signal, which ends the process by default. Once it is
        // ignored, the write call returns an error that the code under test has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // 262,144 bytes against a sound of 3,145,728: the write starts normally and fails well
        // before its end.
        const rlimit limit {256 * 1024, 256 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const MBDFResult r = big.writeFile(path.c_str());
        // Reports the outcome through the exit status and skips destructors and exit handlers,
        // which would otherwise run in the child as well as in the parent.
        _exit(r == MBDF_E_FILE ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail with the file code";
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"pad.tk46pad"});

    Recorder errors;
    // The same write without the limit succeeds, which shows that the limit, not the content,
    // caused the failure.
    ASSERT_EQ(big.writeAll(path.c_str(), nullptr, &errors), MBDF_OK);
    EXPECT_TRUE(errors.errors.empty());
    EXPECT_EQ(readBytes(path).size(), big.size());
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"pad.tk46pad"});

    // An invalid container is refused before anything is touched.
    MBDF invalid;
    EXPECT_EQ(invalid.writeAll(path.c_str(), nullptr, &errors), MBDF_E_GENERAL);
    // The recorder is reused and was empty after the successful write, so its single entry comes
    // from the refused call.
    EXPECT_EQ(errors.errors, std::vector<uint32_t>{MBDF_E_GENERAL});
    EXPECT_EQ(readBytes(path).size(), big.size());
}

// Lets a parameter be compared as a plain number whether it is held as signed or unsigned. The
// signed conversion is tried first and the unsigned one used if it reports failure; 64 bits hold
// both ranges.
int64_t numberOf(const RVariant& v)
{
    bool ok = false;
    const int32_t s = v.toInt32(&ok);
    return ok ? s : int64_t(v.toUInt32());
}

// Carries one changed level from a mixer through a chunk, a file and a second database.
TEST(MBDF, ChunkFromTheVirtualMixerRecallsToTheSameValues)
{
    using Pexa::ParameterKey;
    const ParameterKey level {uint16_t(SmdItem::Echo1Level), 0};
    TK46::TK46VirtualDevice mixer("virtual", nullptr);
    ASSERT_TRUE(mixer.parameterDB().setValue(level, RVariant(77u), false, nullptr).written);
    const Bytes chunk = mixer.parameterDB().getChunkData("FX1Lib");
    // Makes sure the change reached the chunk; with a default chunk the recall would prove
    // nothing.
    ASSERT_NE(chunk, fx1LibChunk());

    TempDir dir;
    MBDF m;
    startPreset(m, chunk);
    ASSERT_EQ(m.writeFile(dir.file("p").c_str()), MBDF_OK);
    MBDF back;
    ASSERT_EQ(back.readFile(dir.file("p").c_str()), MBDF_OK);
    auto* smd = back.castBlock<MBDFSmdChunkDataBlock>(back.blockIt(2));
    ASSERT_NE(smd, nullptr);
    Bytes bytes(smd->chunkDataSize());
    ASSERT_EQ(smd->chunkData(bytes.data(), uint32_t(bytes.size())), MBDF_OK);

    TK46::TK46ParameterDB fresh;
    // The default must not already be 77, or the check after the recall would pass without any
    // recall.
    ASSERT_NE(numberOf(fresh.getValue(level)), 77);
    ASSERT_TRUE(fresh.recallChunkData(bytes, "FX1Lib", nullptr));
    EXPECT_EQ(numberOf(fresh.getValue(level)), 77);
    // Exporting again compares the entire chunk, so a recall that disturbed another parameter
    // would show as well.
    EXPECT_EQ(fresh.getChunkData("FX1Lib"), chunk);
}

TEST(MBDF, DeferredDataIsBroughtInOnDemand)
{
    TempDir dir;
    MBDF m;
    startPreset(m, fx1LibChunk());
    ASSERT_EQ(m.writeFile(dir.file("p").c_str()), MBDF_OK);
    MBDF lazy;
    // With false, the blocks are listed and can be cast, but their data stays in the file until
    // cacheBlock is called for them.
    ASSERT_EQ(lazy.readFile(dir.file("p").c_str(), false), MBDF_OK);
    EXPECT_FALSE(lazy.isDataCached());
    MBDFSmdChunkDataBlock* smd = lazy.castBlock<MBDFSmdChunkDataBlock>(lazy.blockIt(2));
    ASSERT_NE(smd, nullptr);
    uint8_t one = 0;
    EXPECT_EQ(smd->chunkData(&one, 1), MBDF_E_FORMAT) << "data not held must not read as success";
    ASSERT_EQ(lazy.cacheBlock(lazy.blockIt(2)), MBDF_OK);
    // Asked through the pointer obtained before caching: the block is filled in place, so views
    // already handed out see the data.
    EXPECT_TRUE(smd->isDataCached());
    EXPECT_EQ(smd->chunkDataSize(), 158u);

    FileAccessor at;
    ASSERT_EQ(lazy.blockAccessor(&at, lazy.blockIt(1)), MBDF_OK);
    // The accessor is left at the start of the block's header, past the 72-byte top block and the
    // 180-byte file info.
    EXPECT_EQ(at.position(), 72u + 180u);
    EXPECT_EQ(lazy.blockAccessor(nullptr, lazy.blockIt(1)), MBDF_E_PARAMETER);
    EXPECT_EQ(lazy.cacheBlock(lazy.end()), MBDF_E_FORMAT);

    // The file changed under the container: the stale block is not filled from it.
    ASSERT_EQ(lazy.uncacheBlock(lazy.blockIt(2)), MBDF_OK);
    // The new file is only 108 bytes long, while the chunk block was at offset 376, so there is
    // nothing to load from its old place.
    writeBytes(dir.file("p"), rawTop("Preset", fixedUuid()) + rawEnd());
    EXPECT_TRUE(failed(lazy.cacheBlock(lazy.blockIt(2))));
    EXPECT_FALSE(smd->isDataCached());
}

// A data block's kind comes from its whole tag field: a 12-character tag followed by a
// sub-tag names no kind and is kept as a generic block, byte for byte.
TEST(MBDF, TheKindOfADataBlockIsItsWholeTag)
{
    // 4 + 4 + 8 + 8 + 36 = 60 bytes, a complete scene option. The row with a sub-tag is therefore
    // turned down for its tag, not for a short option.
    const Bytes sceneOption = [] {
        Bytes o;
        putBE(o, 0);
        putBE(o, 0);
        putField(o, "20240131", 8);
        putField(o, "235959", 8);
        putField(o, "0a0b0c0d-0e0f-1011-1213-141516171819", 36);
        return o;
    }();
    struct Row {
        const char* what;
        Bytes block;
        // Whether the single block can be cast to the console view; fileEntry says the same for
        // the file view. At most one is true in a row, and both are false for a generic block.
        bool scene;
        bool fileEntry;
    };
    // The five-byte option of the first row is too short for a top block. That the file still
    // reads shows that a data block carrying the top tag is not held to the top block's rule.
    const Row rows[] = {
        {"top tag with a sub-tag", rawBlock("#RUVAKA MBDF", "Pad", text("short"), {}), false, false},
        {"top tag with a sub-tag and a whole option", rawBlock("#RUVAKA MBDF", "Pad", topOption(fixedUuid()), {}),
         false, false},
        {"scene tag with a sub-tag", rawBlock("#CONSOLEDATA", "Scene", sceneOption, text("chunk")), false, false},
        {"scene tag alone", rawBlock("#CONSOLEDATA", "", sceneOption, text("chunk")), true, false},
        {"file entry with its sub-tag", rawBlock("#FILE", "PadFile", {0, 1, 0, 0, 0, 0, 0, 0, 'x'}, {}), false, true},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Bytes file = rawTop("ConsoleFiles", fixedUuid()) + row.block + rawEnd();
        writeBytes(dir.file("in"), file);
        MBDF m;
        ASSERT_EQ(m.readFile(dir.file("in").c_str()), MBDF_OK);
        ASSERT_EQ(m.blockNum(), 1u);
        EXPECT_TRUE(m.isValid());
        EXPECT_EQ(m.castBlock<MBDFConsoleDataBlock>(m.begin()) != nullptr, row.scene);
        EXPECT_EQ(m.castBlock<MBDFFileBlock>(m.begin()) != nullptr, row.fileEntry);
        ASSERT_EQ(m.writeFile(dir.file("out").c_str()), MBDF_OK);
        EXPECT_EQ(readBytes(dir.file("out")), file);
    }
}

// Only the top, end and scene kinds are read as themselves, whatever ran before: the other
// kinds' blocks read whole and are judged by their own rule only where they are used.
TEST(MBDF, TheRegisteredKindsAreAFixedTable)
{
    // Each call reports success but adds no kind: the tags of these five are still refused by
    // checkBlockValidity further down.
    for (auto use : {MBDFFileInfoBlock::useThisBlock, MBDFPresetInfoBlock::useThisBlock,
                     MBDFSmdChunkDataBlock::useThisBlock, MBDFPadWavBlock::useThisBlock, MBDFFileBlock::useThisBlock}) {
        EXPECT_EQ(use(), MBDF_OK);
    }
    MBDFBlockFactory<MBDFAbstractBlock> generic;
    EXPECT_EQ(MBDF::addFactory("#SOMETHING NEW", &generic), MBDF_E_GENERAL);
    for (const char* tag : {MBDFTopBlock::kTag, MBDFEndBlock::kTag, MBDFConsoleDataBlock::kTag}) {
        // Starts zeroed because the tag is copied without its terminator; the zeros after it mark
        // where the tag ends.
        MBDFAbstractBlock::FixedHeader header {};
        std::memcpy(header.bytes, tag, std::strlen(tag));
        std::string found;
        EXPECT_TRUE(MBDF::checkBlockValidity(found, header)) << tag;
        EXPECT_EQ(found, tag);
    }
    for (const char* tag : {MBDFFileInfoBlock::kTag, MBDFPresetInfoBlock::kTag, MBDFSmdChunkDataBlock::kTag,
                            MBDFPadWavBlock::kTag, MBDFFileBlock::kTag, "#SOMETHING NEW"}) {
        MBDFAbstractBlock::FixedHeader header {};
        std::memcpy(header.bytes, tag, std::strlen(tag));
        std::string found;
        EXPECT_FALSE(MBDF::checkBlockValidity(found, header)) << tag;
    }
    // An empty pad sound and an empty chunk: the file reads, the blocks fail their own rule.
    TempDir dir;
    // Pad number 2, stored with the high byte first.
    const Bytes padNumber = {0, 0, 0, 2};
    const Bytes file = rawTop("Pad", fixedUuid()) + rawBlock("#PADWAV", "", padNumber, {}) +
                       rawBlock("#SMD CHUNK", "", {}, {}) + rawEnd();
    writeBytes(dir.file("f"), file);
    MBDF m;
    ASSERT_EQ(m.readFile(dir.file("f").c_str()), MBDF_OK);
    EXPECT_TRUE(m.isValid());
    // Having no data counts as loaded, so an empty block does not leave the container looking
    // incomplete.
    EXPECT_TRUE(m.isDataCached());
    ASSERT_EQ(m.writeFile(dir.file("out").c_str()), MBDF_OK);
    EXPECT_EQ(readBytes(dir.file("out")), file);
    ASSERT_NE(m.castBlock<MBDFPadWavBlock>(m.blockIt(0)), nullptr);
    // The cast depends on the tag alone, so a caller gets a view even of a block that breaks its
    // kind's rule. It has to ask isValid() before using the content; the pad number can be read
    // either way.
    EXPECT_FALSE(m.castBlock<MBDFPadWavBlock>(m.blockIt(0))->isValid());
    EXPECT_EQ(m.castBlock<MBDFPadWavBlock>(m.blockIt(0))->padNo(), 2);
    EXPECT_FALSE(m.castBlock<MBDFSmdChunkDataBlock>(m.blockIt(1))->isValid());
}

TEST(MBDF, FactoriesKeepTheirFirstRegistration)
{
    MBDFBlockFactory<MBDFAbstractBlock> generic;
    EXPECT_EQ(MBDF::addFactory(nullptr, &generic), MBDF_E_GENERAL);
    // Success here does not mean the factory was replaced. The read further down still has to
    // treat the first block as a real top block.
    EXPECT_EQ(MBDF::addFactory(MBDFTopBlock::kTag, &generic), MBDF_OK);
    MBDFAbstractBlock::FixedHeader header {};
    // 12 tag characters followed directly by the 6 of the sub-tag, with nothing between them. This
    // check matches on the leading tag and returns it without the sub-tag, whereas the kind of a
    // data block is decided by the whole text.
    std::memcpy(header.bytes, "#RUVAKA MBDFPreset", 18);
    std::string tag;
    ASSERT_TRUE(MBDF::checkBlockValidity(tag, header));
    EXPECT_EQ(tag, MBDFTopBlock::kTag);
    TempDir dir;
    writeBytes(dir.file("f"), rawTop("Pad", fixedUuid()) + rawEnd());
    MBDF m;
    EXPECT_EQ(m.readFile(dir.file("f").c_str()), MBDF_OK);
    EXPECT_EQ(MBDF::makeFullPath("a", "b"), "a/b");
    // An empty directory adds no leading slash, which would turn a relative name into an absolute
    // path. A null name gives an empty path, not the directory.
    EXPECT_EQ(MBDF::makeFullPath("", "b"), "b");
    EXPECT_EQ(MBDF::makeFullPath("a", nullptr), "");
}

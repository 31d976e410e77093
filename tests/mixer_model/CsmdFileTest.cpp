// Chunk files: exact bytes, sizes, round trips, byte order, and a reader that stays safe and
// in step on damaged input.
#include "ChunkFileHelpers.h"
#include "MixerFixture.h"

#include "mixer/model/CsmdFile.h"
#include "mixer/model/SmdChunkLists.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using I = SmdItem;

// Asks for the size first and then writes into a buffer of just that size. Failure in either step
// gives an empty result, and the code goes to the optional pointer.
Bytes writeChunk(Mixer& m, const char* name, uint16_t channel = 0xFFFF, uint32_t* result = nullptr)
{
    const T_FILE_ITEM* list = smd_model_GetChunkItems(name);
    uint32_t size = 0;
    uint32_t r = m.api.GetCnvFileDataSize(&size, 10203, list, channel);
    Bytes out;
    if (!smdFailed(r)) {
        out.assign(size, 0);
        r = m.api.GetCnvFileData(out.data(), size, name, 0, 10203, list, channel);
        // Drops a half-written buffer, so a caller needs only to test for empty.
        if (smdFailed(r)) out.clear();
    }
    if (result) *result = r;
    return out;
}

uint32_t recall(Mixer& m, const Bytes& file, const char* name, uint16_t channel = 0xFFFF)
{
    return m.api.RecallFileData(file.data(), uint32_t(file.size()), name, 6, channel, 0);
}

// Reads a little-endian word, whatever the machine's own order. The top byte is widened before the
// shift, since a byte of 0x80 or more shifted by 24 would not fit an int. The caller must make
// sure that four bytes are there.
uint32_t word(const Bytes& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// Any task-2 dirty bit left anywhere in the model; reading clears them.
unsigned int dirtyCount(Mixer& m)
{
    unsigned int n = 0;
    for (const T_SMD_ITEM* item : sup_mixer_smdItemTbl) {
        // Goes up to 6 channels for each item; channels that an item doesn't have report 0 and add
        // nothing.
        for (uint16_t ch = 0; item && ch < 6; ++ch) n += m.api.GetDirtyFlg(2, ch, item);
    }
    return n;
}

// Every element of every item that passes the filter, at a random value in its range.
void randomise(Mixer& m, std::mt19937& rng, bool (*wanted)(const T_SMD_ITEM*))
{
    for (const T_SMD_ITEM* item : sup_mixer_smdItemTbl) {
        if (!item || !wanted(item)) continue;
        uint16_t channels = 0;
        m.api.GetChNum(item, &channels);
        uint32_t count = 0;
        m.api.GetItemData(SMD_RD_COUNT, 0, &count, item, 0);
        for (uint16_t ch = 0; ch < channels; ++ch) {
            for (uint16_t e = 0; e < count; ++e) {
                // Limits are kept in signed fields, so for an unsigned item they're reread as
                // unsigned: a stored -1 means 4294967295. 64 bits hold both kinds of range.
                const int64_t lo = item->Type ? int64_t(uint32_t(item->Min)) : item->Min;
                const int64_t hi = item->Type ? int64_t(uint32_t(item->Max)) : item->Max;
                uint32_t v = uint32_t(std::uniform_int_distribution<int64_t>(lo, hi)(rng));
                // Check mode 0 neither clips nor adds, so a value outside the range would fail
                // here instead of being quietly changed.
                ASSERT_FALSE(smdFailed(m.api.SetItemData(0, 6, e, &v, item, ch))) << item->Name;
            }
        }
    }
}

TEST(CsmdFile, GoldenFx1LibAtDefaults)
{
    // Two chunks, F_ with the list and D_ with the values, each behind a 32-byte header. The
    // header is little-endian (0xDB, 0x27 is 10203), yet the list words have the high byte first.
    // Each item takes two words, its number and a type and size code: 0x0046, 0x0102 is item 70
    // with two bytes.
    const Bytes golden = {
        0x46, 0x5F, 0x46, 0x58, 0x31, 0x4C, 0x69, 0x62, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0xDB, 0x27, 0, 0, 0x4C, 0, 0, 0,
        0x80, 0x02, 0x00, 0x00, 0x80, 0x01, 0x00, 0x01, 0x00, 0x40, 0x01, 0x01, 0x00, 0x41, 0x01, 0x01,
        0x00, 0x42, 0x01, 0x01, 0x00, 0x43, 0x01, 0x01, 0x00, 0x44, 0x01, 0x01, 0x00, 0x45, 0x01, 0x01,
        0x00, 0x46, 0x01, 0x02, 0x00, 0x47, 0x01, 0x01, 0x00, 0x48, 0x01, 0x01, 0x00, 0x49, 0x01, 0x01,
        0x00, 0x4A, 0x01, 0x01, 0x00, 0x4B, 0x01, 0x01, 0x00, 0x4C, 0x01, 0x01, 0x00, 0x4D, 0x01, 0x01,
        0x00, 0x4E, 0x01, 0x01, 0x00, 0x4F, 0x01, 0x01, 0x00, 0x50, 0x01, 0x01, 0x44, 0x5F, 0x46, 0x58,
        0x31, 0x4C, 0x69, 0x62, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0xDB, 0x27, 0, 0, 0x12, 0, 0, 0, 0x00, 0x67, 0x00, 0x00,
        0x67, 0x47, 0x60, 0x09, 0x08, 0x4F, 0x00, 0x19, 0x0A, 0x07, 0x04, 0x0A, 0x00, 0x36};
    // 32 + 76 for the list and 32 + 18 for the data. 17 items need 18 bytes because one of them is
    // two bytes wide.
    ASSERT_EQ(golden.size(), 158u);
    Mixer m;
    EXPECT_EQ(writeChunk(m, "FX1Lib"), golden);

    const Bytes single = writeChunk(m, "FX1Lib", 0);
    ASSERT_EQ(single.size(), 150u);
    // 17 items of 4 bytes. The group entry that is left out takes 8 bytes, hence 150 instead of
    // 158.
    EXPECT_EQ(word(single, 28), 68u) << "no group entry for one channel";

    const Bytes backup = writeChunk(m, "Backup");
    // An array item has a third word with its element count: item 26, code 0x4101, 64 elements.
    const Bytes nameEntry = {0x00, 0x1A, 0x41, 0x01, 0x00, 0x40};
    // The search ends with the list body, so equal bytes among the values can't satisfy it.
    EXPECT_NE(std::search(backup.begin(), backup.begin() + 32 + word(backup, 28), nameEntry.begin(),
                          nameEntry.end()),
              backup.begin() + 32 + word(backup, 28));
}

TEST(CsmdFile, SizesOfEveryChunk)
{
    struct Row {
        const char* name;
        unsigned int entries, items, groups, listBody, dataBody, fileBytes;
    };
    // The columns check each other: entries is items + groups + 1 for the end entry, and fileBytes
    // is both bodies plus two headers. For Backup, 298 + 22 + 1 = 321 and 1374 + 931 + 64 = 2369.
    const Row rows[] = {
        {"Backup", 321, 298, 22, 1374, 931, 2369},   {"Comm", 322, 298, 23, 1382, 960, 2406},
        {"CurScene", 308, 287, 20, 1310, 764, 2138}, {"Scene", 289, 270, 18, 1224, 334, 1622},
        {"CH1IntLib0", 108, 104, 3, 442, 177, 683},  {"CH1IntLib1", 108, 104, 3, 442, 177, 683},
        {"CH1IntLib2", 108, 104, 3, 442, 177, 683},  {"CH1IntLib3", 108, 104, 3, 442, 177, 683},
        {"CH1IntLib4", 108, 104, 3, 442, 177, 683},  {"CH1SimpleLib", 54, 49, 4, 228, 56, 348},
        {"CH1VoiceLib", 57, 52, 4, 240, 60, 364},    {"CH1VoiceVTLib", 71, 66, 4, 296, 73, 433},
        {"CH1MILib", 36, 32, 3, 152, 38, 254},       {"CH2VoiceLib", 57, 52, 4, 240, 60, 364},
        {"CH2MILib", 34, 31, 2, 140, 37, 241},       {"CH2MIAmpLib", 47, 44, 2, 192, 50, 306},
        {"FX1Lib", 19, 17, 1, 76, 18, 158},          {"FX2Lib", 19, 17, 1, 76, 18, 158},
        {"SPFXLib", 12, 10, 1, 48, 10, 122},         {"SPLib", 20, 17, 2, 86, 430, 580},
    };
    ASSERT_EQ(sizeof rows / sizeof rows[0], size_t(SMD_CHUNK_COUNT));
    Mixer m;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const T_FILE_ITEM* list = smd_model_GetChunkItems(r.name);
        ASSERT_NE(list, nullptr);
        unsigned int entries = 0, items = 0, groups = 0;
        for (;; ++entries) {
            const T_FILE_ITEM& e = list[entries];
            // A Kind of 0 ends the list; the top bit tells a group from an item.
            if (e.Kind == 0) break;
            (e.Kind & 0x80000000u) ? ++groups : ++items;
        }
        EXPECT_EQ(entries + 1, r.entries);
        EXPECT_EQ(items, r.items);
        EXPECT_EQ(groups, r.groups);
        uint32_t size = 0;
        EXPECT_EQ(m.api.GetCnvFileDataSize(&size, 10203, list, 0xFFFF), 0u);
        EXPECT_EQ(size, r.fileBytes);
        const Bytes file = writeChunk(m, r.name);
        ASSERT_EQ(file.size(), r.fileBytes);
        EXPECT_EQ(word(file, 28), r.listBody);
        // The second header begins right after the list body, and its size word is again 28 bytes
        // in.
        EXPECT_EQ(word(file, 32 + r.listBody + 28), r.dataBody);
    }
    // Names are matched with their case, and the numbered libraries stop at 4.
    EXPECT_EQ(smd_model_GetChunkItems("fx1lib"), nullptr);
    EXPECT_EQ(smd_model_GetChunkItems("CH1IntLib5"), nullptr);
}

TEST(CsmdFile, WriterFailsWholeAndNeverOverruns)
{
    Mixer m;
    const T_FILE_ITEM* comm = smd_model_GetChunkItems("Comm");
    uint32_t size = 0;
    EXPECT_TRUE(smdFailed(m.api.GetCnvFileDataSize(&size, 10203, comm, 2)))
        << "channel 2 cannot be read from one-instance items";
    // Filled with a marker, so that one changed byte shows that the writer touched the buffer
    // before it failed.
    Bytes out(4000, 0xEE);
    EXPECT_TRUE(smdFailed(m.api.GetCnvFileData(out.data(), 4000, "Comm", 0, 10203, comm, 2)));
    EXPECT_EQ(out[0], 0xEE);

    const T_FILE_ITEM* fx = smd_model_GetChunkItems("FX1Lib");
    // The file needs 158 bytes, so 157 is one too few and 158 just enough. The byte behind it must
    // keep its marker.
    EXPECT_EQ(m.api.GetCnvFileData(out.data(), 157, "FX1Lib", 0, 10203, fx, 0xFFFF), 0x80000000u);
    EXPECT_EQ(out[0], 0xEE) << "too small a buffer is left alone";
    EXPECT_EQ(m.api.GetCnvFileData(out.data(), 158, "FX1Lib", 0, 10203, fx, 0xFFFF), 0u);
    EXPECT_EQ(out[158], 0xEE);
    EXPECT_EQ(m.api.GetCnvFileData(out.data(), 4000, "FX1Lib", 0, 10099, fx, 0xFFFF), 0x80000000u)
        << "old list formats are not written";
    EXPECT_EQ(m.api.GetCnvFileDataSize(&size, 10099, fx, 0xFFFF), 0x80000000u);

    // Without a model, each call must fail with a code instead of reaching through the null
    // pointer.
    CsmdFile orphan(nullptr);
    EXPECT_EQ(orphan.GetCnvFileDataSize(&size, 10203, fx, 0xFFFF), 0x80000000u);
    EXPECT_EQ(orphan.GetCnvFileData(out.data(), 4000, "FX1Lib", 0, 10203, fx, 0xFFFF), 0x80000000u);
    EXPECT_EQ(orphan.RecallFileData(out.data(), 158, "FX1Lib", 6, 0xFFFF, 0), 0x80000000u);
    EXPECT_EQ(orphan.SetItemCollectedData(6, nullptr, 0, 0), 0x80000000u);
}

// Leaves out items 10 to 13, of which 10 is Preset1Onf, so that random writes don't switch
// presets.
bool notPresetSwitch(const T_SMD_ITEM* item)
{
    return item->ItemNo < 10 || item->ItemNo > 13;
}

// Lists the relation patterns whose values can be compared after a recall. An unlisted pattern
// counts as not inert, so a new one leaves its items at their defaults until it's added here.
bool inertInRecall(const T_SMD_ITEM* item)
{
    switch (item->RelationPtn) {
    case 0: case 0x80: case 0x200: case 0x280: case 0xA80: case 0x1000: case 0x400:
        return true;
    default:
        return false;
    }
}

TEST(CsmdFile, OwnChunkRecallsWithoutChange)
{
    // A fixed seed makes a failure repeatable.
    std::mt19937 rng(46);
    Mixer m;
    randomise(m, rng, notPresetSwitch);
    for (const char* name : smd_ChunkNames) {
        SCOPED_TRACE(name);
        const Bytes file = writeChunk(m, name);
        // An empty file would mean that the writer failed, and the recall below would then test
        // nothing.
        ASSERT_FALSE(file.empty());
        const Bytes before = m.image;
        m.clearFlags();
        EXPECT_EQ(recall(m, file, name), 0u);
        EXPECT_EQ(m.image, before);
        // A recall that writes the value already stored must not mark it dirty, or reading back a
        // chunk would look like a full change.
        EXPECT_EQ(dirtyCount(m), 0u);
    }
}

TEST(CsmdFile, ChunkCarriesItsValuesToAnotherModel)
{
    std::mt19937 rng(1046);
    Mixer from;
    randomise(from, rng, inertInRecall);
    for (const char* name : smd_ChunkNames) {
        SCOPED_TRACE(name);
        // A new target for each chunk, so that values from an earlier chunk can't hide one that
        // this chunk fails to carry.
        Mixer to;
        const Bytes file = writeChunk(from, name);
        EXPECT_EQ(recall(to, file, name), 0u);
        // Writing the chunk again compares just the items it holds; the rest of the two models may
        // differ.
        EXPECT_EQ(writeChunk(to, name), file);
    }
}

TEST(CsmdFile, BigAndLittleEndianFilesAgree)
{
    // 0x8002 gives the first channel and 0x8001 the number of channels for the items that follow.
    // So item 3 covers channels 0 and 1, and the next 0x8001 goes back to one. The list is the
    // same for both files, as only header words and values follow the endian flag.
    const Bytes list = be16({0x8002, 0, 0x8001, 2, 3, 0x0001, 0x8001, 1, 70, 0x0102, 17, 0x0101});
    const Bytes le = {0xF6, 0x05, 0x10, 0x27, 40};        // pans -10, 5; delay time 10000; hpf 40
    // Only the two-byte delay time changes its order: 10000 is 0x2710. Single bytes are the same
    // in both files.
    const Bytes be = {0xF6, 0x05, 0x27, 0x10, 40};
    Mixer a;
    Mixer b;
    EXPECT_EQ(recall(a, chunk("F_Test", list) + chunk("D_Test", le), "Test"), 0u);
    EXPECT_EQ(recall(b, chunk("F_Test", list, 10203, true) + chunk("D_Test", be, 10203, true), "Test"), 0u);
    EXPECT_EQ(a.get(I::MicPan, 0), -10);
    EXPECT_EQ(a.get(I::MicPan, 1), 5);
    EXPECT_EQ(a.get(I::Echo1DelayTime), 10000);
    EXPECT_EQ(a.get(I::Mic1HpfFreq), 40);
    EXPECT_EQ(a.image, b.image);
}

TEST(CsmdFile, DamagedAndUnusualInput)
{
    // A small valid file: both mic levels, then the channel-1 high-pass frequency.
    const Bytes list = be16({0x8002, 0, 0x8001, 2, 2, 0x0101, 0x8001, 1, 17, 0x0101});
    const Bytes data = {10, 20, 40};
    const Bytes good = chunk("F_Test", list) + chunk("D_Test", data);
    // An end mark counts only with an empty body, and then stops the search for chunks.
    const Bytes end0 = chunk("END_CHUNK", {});
    struct Row {
        const char* what;
        Bytes file;
        uint32_t result;
        int32_t level0, level1, hpf;  // expected afterwards; defaults are 0, 0, 27
    };
    // 0x80000009 means that the pair of chunks wasn't found and nothing is changed. 0x8000000B
    // means that the list or the data broke off, and entries before that point stay applied. An
    // unknown item can be skipped if its entry gives a size, so 99 is passed over and 40 still
    // reaches item 17; the old format has no sizes, so it must stop with 0x8000000A. A wider value
    // is read whole and then clipped: 0x2C, 0x01 is 300 and becomes 127.
    const Row rows[] = {
        {"valid", good, 0, 10, 20, 40},
        {"no data chunk", chunk("F_Test", list) + chunk("X_Test", data), 0x80000009, 0, 0, 27},
        {"list chunk only", chunk("F_Test", list), 0x80000009, 0, 0, 27},
        {"end mark first", end0 + good, 0x80000009, 0, 0, 27},
        {"end mark with a body is skipped", chunk("END_CHUNK", {1, 2, 3}) + good, 0, 10, 20, 40},
        {"foreign chunk first, odd size", chunk("F_Other", {1, 2, 3}) + good, 0, 10, 20, 40},
        {"unknown marker", chunk("F_Test", be16({0x8001, 2, 2, 0x0101, 0x8003, 1, 17, 0x0101})) +
             chunk("D_Test", data), 0x8000000B, 10, 20, 27},
        {"size code 3", chunk("F_Test", be16({0x8001, 2, 2, 0x0101, 17, 0x0103})) + chunk("D_Test", data),
         0x8000000B, 10, 20, 27},
        {"data one byte short", chunk("F_Test", list) + chunk("D_Test", {10, 20}), 0x8000000B, 10, 20, 27},
        {"body past the buffer", chunk("F_Test", list, 10203, false, 1000) + chunk("D_Test", data),
         0x80000009, 0, 0, 27},
        {"huge size on a foreign chunk", chunk("F_Other", {}, 10203, false, 0xFFFFFFF0u) + good,
         0x80000009, 0, 0, 27},
        {"list cut inside an entry", chunk("F_Test", be16({0x8001, 2, 2, 0x0101, 17})) + chunk("D_Test", data),
         0x8000000B, 10, 20, 27},
        {"list cut inside a marker", chunk("F_Test", be16({0x8001, 2, 2, 0x0101, 0x8001})) + chunk("D_Test", data),
         0x8000000B, 10, 20, 27},
        {"list of odd length", chunk("F_Test", list + Bytes{0}) + chunk("D_Test", data), 0x8000000B, 10, 20, 40},
        {"old format", chunk("F_Test", be16({0x8001, 2, 2, 0x8001, 1, 17}), 10000) + chunk("D_Test", data),
         0, 10, 20, 40},
        {"old format, unknown item", chunk("F_Test", be16({0x8001, 2, 2, 0x8001, 1, 1200}), 10000) +
             chunk("D_Test", data), 0x8000000A, 10, 20, 27},
        {"old format, first-channel marker", chunk("F_Test", be16({0x8002, 0, 2}), 10099) + chunk("D_Test", data),
         0x8000000B, 0, 0, 27},
        {"unknown item skipped in step", chunk("F_Test", be16({0x8001, 1, 1200, 0x0101, 17, 0x0101})) +
             chunk("D_Test", {99, 40}), 0, 0, 0, 40},
        {"unknown array skipped in step", chunk("F_Test", be16({1200, 0x4101, 5, 17, 0x0101})) +
             chunk("D_Test", {1, 2, 3, 4, 5, 40}), 0, 0, 0, 40},
        {"type mismatch skipped", chunk("F_Test", be16({0x8001, 2, 2, 0x0001, 0x8001, 1, 17, 0x0101})) +
             chunk("D_Test", data), 0, 0, 0, 40},
        {"wider value clipped", chunk("F_Test", be16({2, 0x0102, 17, 0x0101})) +
             chunk("D_Test", {0x2C, 0x01, 40}), 0, 127, 0, 40},
        {"group beyond the array", chunk("F_Test", be16({0x8002, 1, 0x8001, 2, 2, 0x0101, 0x8002, 0, 0x8001, 1,
                                                          17, 0x0101})) + chunk("D_Test", data),
         0, 0, 10, 40},
        {"element count 0 counts as 1", chunk("F_Test", be16({26, 0x4101, 0, 17, 0x0101})) +
             chunk("D_Test", {'x', 40}), 0, 0, 0, 40},
        {"empty list", chunk("F_Test", {}) + chunk("D_Test", data), 0, 0, 0, 27},
        {"empty buffer", {}, 0x80000009, 0, 0, 27},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Mixer m;
        const Bytes before = m.image;
        EXPECT_EQ(recall(m, r.file, "Test"), r.result);
        EXPECT_EQ(m.get(I::MicLevel, 0), r.level0);
        EXPECT_EQ(m.get(I::MicLevel, 1), r.level1);
        EXPECT_EQ(m.get(I::Mic1HpfFreq), r.hpf);
        // Compares the whole image, as the three values above couldn't show a change elsewhere.
        if (r.result == 0x80000009) {
            EXPECT_EQ(m.image, before);
        }
    }

    // A name of 14 characters fills the tag without a NUL; longer names are cut to it.
    const Bytes longName = chunk("F_ABCDEFGHIJKLMN", list) + chunk("D_ABCDEFGHIJKLMN", data);
    Mixer m;
    EXPECT_EQ(recall(m, longName, "ABCDEFGHIJKLMN"), 0u);
    // The tag has 16 characters and "F_" takes two, so both names come down to the same 14.
    EXPECT_EQ(recall(m, longName, "ABCDEFGHIJKLMNOP"), 0u);
    EXPECT_EQ(m.get(I::MicLevel, 1), 20);
}

TEST(CsmdFile, SingleChannelRecallStaysInStep)
{
    Mixer from;
    // Gives each pad its own values, so that data taken from the wrong pad shows.
    for (uint16_t pad = 0; pad < 6; ++pad) {
        from.set(I::SoundpadName, 'a' + pad, pad);
        from.set(I::SoundpadColor, pad, pad);
        from.set(I::SoundpadLevel, 10 * pad, pad);
    }
    from.set(I::SoundpadRevLpf, 40);
    const Bytes file = writeChunk(from, "SPLib");
    Mixer to;
    // The file holds all six pads. The reader must still step over the values of the others, or
    // the items after them would be read from the wrong place.
    EXPECT_EQ(recall(to, file, "SPLib", 2), 0u);
    EXPECT_EQ(to.get(I::SoundpadName, 2), 'c');
    EXPECT_EQ(to.get(I::SoundpadColor, 2), 2);
    EXPECT_EQ(to.get(I::SoundpadLevel, 2), 20);
    EXPECT_EQ(to.get(I::SoundpadLevel, 3), 79) << "other pads untouched";
    // Still the default colour of pad 0; the file has 0 for it.
    EXPECT_EQ(to.get(I::SoundpadColor, 0), 5);

    // A one-channel group goes into the requested channel.
    const Bytes pan = chunk("F_Test", be16({0x8001, 1, 3, 0x0001})) + chunk("D_Test", {0xF0});
    // The list names no first channel, so the requested one decides. 0xF0 is -16 as a signed byte.
    EXPECT_EQ(recall(to, pan, "Test", 1), 0u);
    EXPECT_EQ(to.get(I::MicPan, 1), -16);
    EXPECT_EQ(to.get(I::MicPan, 0), 0);
}

TEST(CsmdFile, RecallCompatibilityByVersion)
{
    // Takes the file by value, so the original stays as it was for the rows that use the current
    // version.
    auto withVersion = [](Bytes file, uint32_t version) {
        const uint32_t listBody = word(file, 28);
        // The version stands at byte 24 of both headers. The second header's place depends on the
        // length of the list, which is read from the first.
        for (size_t at : {size_t(24), size_t(32 + listBody + 24)}) {
            for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(version >> (8 * i));
        }
        return file;
    };
    Mixer from;
    from.set(I::Echo1Level, 50);
    from.set(I::Echo1RevSendLevel, 103);
    from.set(I::Mic1GateOnf, 1);
    from.set(I::SystemMonitor2MicLevel, 5, 1);
    from.set(I::SoundpadRevLpf, 40);
    const Bytes fx = writeChunk(from, "FX1Lib");
    const Bytes scene = writeChunk(from, "Scene");
    const Bytes pads = writeChunk(from, "SPLib");
    const Bytes bank = writeChunk(from, "CH1IntLib2");

    struct Row {
        const char* what;
        Bytes file;
        const char* name;
        uint32_t result;
        I item;
        int32_t value;
        uint16_t channel;
    };
    // The result is 12 where a fix for an older version was applied and 0 where none was. Up to
    // 10201 the effect library's send level ends up equal to the level, 50, instead of the 103 in
    // the file. For pads an old version changes nothing.
    const Row rows[] = {
        {"effect library 10201", withVersion(fx, 10201), "FX1Lib", 12, I::Echo1RevSendLevel, 50, 0},
        {"effect library 10203", fx, "FX1Lib", 0, I::Echo1RevSendLevel, 103, 0},
        {"scene 10202: gate", withVersion(scene, 10202), "Scene", 12, I::Mic1GateOnf, 0, 0},
        {"scene 10202: monitor", withVersion(scene, 10202), "Scene", 12, I::SystemMonitor2MicLevel, 64, 1},
        {"scene 10203: gate", scene, "Scene", 0, I::Mic1GateOnf, 1, 0},
        {"scene 10203: monitor", scene, "Scene", 0, I::SystemMonitor2MicLevel, 5, 1},
        {"pads 10201", withVersion(pads, 10201), "SPLib", 0, I::SoundpadRevLpf, 40, 0},
        // A channel-1 library carries bank copies, yet its fixes act on the live strip.
        {"bank library 10202", withVersion(bank, 10202), "CH1IntLib2", 12, I::Mic1GateOnf, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Mixer to;
        // The gate is switched on first, so a 0 afterwards must come from the fix and not from the
        // default.
        to.set(I::Mic1GateOnf, 1);
        to.clearFlags();
        EXPECT_EQ(recall(to, r.file, r.name), r.result);
        EXPECT_EQ(to.get(r.item, r.channel), r.value);
    }
}

TEST(CsmdFile, RulesDuringARecall)
{
    // Switching a preset on in a recall does not load its bank; a reverb type still sets
    // its reverb, and values later in the file win.
    const Bytes file = chunk("F_Test", be16({10, 0x0101, 73, 0x0101, 74, 0x0101})) +
                       chunk("D_Test", {1, 3, 5});
    Mixer m;
    m.clearFlags();
    EXPECT_EQ(recall(m, file, "Test"), 0u);
    EXPECT_EQ(m.get(I::Preset1Onf), 1);
    // Still the default, which shows that the bank wasn't loaded.
    EXPECT_EQ(m.get(I::Mic1CompThreshold), 53);
    EXPECT_EQ(m.get(I::Echo1RevType), 3);
    // The reverb type's rule sets this first, and the file's own entry for item 74 then overwrites
    // it. The initial delay below isn't in the file, so its 17 comes from the rule alone.
    EXPECT_EQ(m.get(I::Echo1RevTime), 5);
    EXPECT_EQ(m.get(I::Echo1InitDelay), 17);
    EXPECT_TRUE(m.dirty(I::Preset1Onf));
    EXPECT_TRUE(m.dirty(I::Echo1InitDelay));
    EXPECT_EQ(m.detail(), 0x4u | 0x200 | 0x204);
}

TEST(CsmdFile, CollectedValues)
{
    Mixer m;
    m.clearFlags();
    // The fields used here are the item number, the value in third place and the channel in
    // fourth. 0xFFFF as the item number ends the list before its count is reached.
    const T_SMD_PRMINFO list[] = {
        {2, 0, 200, 1, 0},      // MicLevel channel 1, clipped
        {1200, 0, 1, 0, 0},     // unknown, skipped
        {17, 0, 40, 0, 0},      // Mic1HpfFreq
        {0xFFFF, 0, 0, 0, 0},
        {17, 0, 50, 0, 0},      // after the end mark
    };
    EXPECT_EQ(m.api.SetItemCollectedData(6, list, 5, 0), 1u);
    EXPECT_EQ(m.get(I::MicLevel, 1), 127);
    // 40 and not 50: the entry after the end mark wasn't read.
    EXPECT_EQ(m.get(I::Mic1HpfFreq), 40);
    EXPECT_TRUE(m.dirty(I::MicLevel, 1));
    EXPECT_EQ(m.detail(), 0x1u | 0x80 | 0x4);
    // Starts at a valid entry with a count of 0, so only the count can stop the call from applying
    // it.
    EXPECT_EQ(m.api.SetItemCollectedData(6, list + 4, 0, 0), 0u) << "the count bounds the list";
    EXPECT_EQ(m.get(I::Mic1HpfFreq), 40);
    EXPECT_EQ(m.api.SetItemCollectedData(6, list + 4, 1, 0), 1u);
    EXPECT_EQ(m.get(I::Mic1HpfFreq), 50);
}

TEST(CsmdFile, MutatedFilesNeverHurt)
{
    std::mt19937 rng(7);
    Mixer source;
    for (const char* name : smd_ChunkNames) {
        const Bytes good = writeChunk(source, name);
        // The target is kept for all rounds of a chunk, so later files meet a model already
        // changed by earlier damaged ones.
        Mixer target;
        for (int round = 0; round < 150; ++round) {
            Bytes file = good;
            const int flips = 1 + int(rng() % 8);
            // Flips single bits anywhere, headers and sizes included. The flips come before the
            // cut, because the position is taken modulo the length, which may be 0 afterwards.
            for (int f = 0; f < flips; ++f) file[rng() % file.size()] ^= uint8_t(1u << (rng() % 8));
            // One file in three is cut to a random length, from empty up to complete.
            if (rng() % 3 == 0) file.resize(rng() % (file.size() + 1));
            // A quarter of the recalls ask for one channel from 0 to 6, and 6 is past the last
            // pad.
            const uint32_t r = recall(target, file, name, rng() % 4 == 0 ? uint16_t(rng() % 7) : 0xFFFF);
            // Damage may still leave a readable file, so success and 12 are accepted as well as
            // failure, but no other code.
            EXPECT_TRUE(r == 0 || r == 12 || smdFailed(r)) << name << " gave " << r;
        }
    }
}

} // namespace

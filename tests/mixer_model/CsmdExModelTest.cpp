// The default image, block reads and preset bank copies, and the facade's own operations.
#include "MixerFixture.h"

#include "mixer/model/CsmdExModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>

namespace {

using I = SmdItem;

// The count starts at 0, so an item whose count can't be read is skipped by the loops instead of
// using a random number.
unsigned int channelsOf(Mixer& m, const T_SMD_ITEM* item)
{
    uint16_t ch = 0;
    m.api.GetChNum(item, &ch);
    return ch;
}

TEST(CsmdExModelDefaults, NewModel)
{
    Mixer m;
    // These slots are used without a null check, so all of 0 to 314 must be filled. Empty slots
    // only have to be handled in loops over the whole table.
    for (unsigned int n = 0; n <= 314; ++n) {
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[n];
        // These two have a different default on each channel, which one Default field can't
        // express; they're checked below.
        if (item == smdItem(I::PresetColor) || item == smdItem(I::SoundpadColor)) continue;
        uint32_t count = 0;
        m.api.GetItemData(SMD_RD_COUNT, 0, &count, item, 0);
        for (uint16_t ch = 0; ch < channelsOf(m, item); ++ch) {
            for (uint16_t e = 0; e < count; ++e) {
                uint32_t v = 0;
                ASSERT_EQ(m.api.GetItemData(SMD_RD_VALUE, e, &v, item, ch), 0u);
                // Values are read as unsigned, so they're cast back to compare with negative
                // defaults.
                EXPECT_EQ(int32_t(v), item->Default) << item->Name << " channel " << ch;
            }
        }
    }
    const int32_t colors[4] = {1, 2, 4, 5};
    for (uint16_t ch = 0; ch < 4; ++ch) EXPECT_EQ(m.get(I::PresetColor, ch), colors[ch]);
    const int32_t pads[6] = {5, 1, 4, 2, 3, 0};
    for (uint16_t ch = 0; ch < 6; ++ch) EXPECT_EQ(m.get(I::SoundpadColor, ch), pads[ch]);
    EXPECT_EQ(m.get(I::VoiceTransHarmTranspose_Preset3), 700);
    EXPECT_EQ(m.get(I::Echo1Diffusion_Preset1), 104) << "stored as delivered";
    EXPECT_EQ(std::memcmp(&m.image[0], &m.image[1034], 190), 0) << "bank Off holds the defaults";

    // The byte distance between two channels, picked by an item's StrAryId. Entry 0 belongs to
    // items with one instance, so its stride is never needed.
    const uint32_t stride[8] = {0, 6, 4, 10, 84, 1, 3, 3};  // by channel array
    std::vector<bool> used(SMD_MIXER_SIZE, false);
    for (const T_SMD_ITEM* item : sup_mixer_smdItemTbl) {
        if (!item) continue;
        uint32_t count = 0;
        m.api.GetItemData(SMD_RD_COUNT, 0, &count, item, 0);
        for (uint16_t ch = 0; ch < channelsOf(m, item); ++ch) {
            for (uint32_t b = 0; b < count * item->Size; ++b) {
                // Marks each byte that an item owns. The name of pad 3 takes 492 + 3 * 84 = 744 up
                // to 807, with 64 elements of one byte.
                used[item->Adrs + ch * stride[item->StrAryId] + b] = true;
            }
            EXPECT_EQ(m.api.GetValidFlg(ch, item), 1u) << item->Name;
        }
    }
    for (unsigned int at = 0; at < SMD_MIXER_SIZE; ++at) {
        // What no item claims must be zero, so that images can be compared byte by byte.
        if (!used[at]) {
            EXPECT_EQ(m.image[at], 0) << "padding byte " << at;
        }
    }
    for (unsigned int at = 254; at < 318; ++at) EXPECT_EQ(m.image[at], 0) << "channel-2 EQ name";
}

TEST(CsmdExModelDefaults, FactoryPresetValuesOutsideTheirRanges)
{
    // Pins the preset values that lie outside their items' ranges, so that a further slip in
    // the preset data shows up here.
    const std::set<std::tuple<std::string, int32_t>> expected = {
        {"Mic1EqHiFreq_Preset1", 54}, {"Mic1EqHiFreq_Preset2", 54}, {"Mic1EqHiFreq_Preset3", 54},
        {"Mic1EqHiFreq_Preset4", 40}, {"Mic1EqLoFreq_Preset1", 102}, {"Mic1EqLoFreq_Preset2", 102},
        {"Mic1EqLoFreq_Preset3", 83}, {"Mic1EqLoFreq_Preset4", 97},
        {"VoiceEffectRadioCutoff_Preset1", 40}, {"VoiceEffectRadioCutoff_Preset2", 40},
        {"VoiceEffectRadioCutoff_Preset3", 40}, {"VoiceEffectRadioCutoff_Preset4", 40},
        {"Echo1Diffusion_Preset1", 104}, {"Echo1Diffusion_Preset2", 104},
        {"Echo1Diffusion_Preset3", 104}, {"Echo1Diffusion_Preset4", 104},
    };
    Mixer m;
    std::set<std::tuple<std::string, int32_t>> found;
    // Bank items start at slot 512. The slot number is also the item's number, which makes the
    // cast to the enumeration below valid.
    for (unsigned int n = 512; n < SMD_ITEM_SLOTS; ++n) {
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[n];
        if (!item) continue;
        const int32_t v = m.get(static_cast<I>(n));
        if (v < item->Min || v > item->Max) found.emplace(item->Name, v);
    }
    // Comparing whole sets fails both for a new value out of range and for a listed one that has
    // moved back inside.
    EXPECT_EQ(found, expected);
}

TEST(CsmdExModelBlocks, GetBlockData)
{
    Mixer m;
    m.set(I::SoundpadName, 'Z', 5);
    struct Row {
        uint32_t block, size, index, result, offset;
    };
    // The size must match the block exactly: 83 instead of 84 fails and copies nothing.
    // Neighbouring blocks can be joined in one mask, as in 0x300, which gives one run of 62 bytes.
    // 0xFFFFF returns all 1984 bytes: 1034 live ones and five banks of 190.
    const Row rows[] = {
        {0x4000, 84, 5, 0, 492 + 5 * 84}, {0x4000, 83, 5, 0x80000001, 0},
        {0x4000, 84, 6, 0x80000005, 0},   {0x3000, 84, 0, 0x80000005, 0},
        {0x1, 6, 1, 0, 399},              {0x300, 62, 0, 0, 128},
        {0xFFFFF, 1984, 0, 0, 0},         {0x100000, 17, 0, 0, 475},
    };
    for (const Row& r : rows) {
        // The buffer is larger than the largest block, so a byte of the filler is left behind each
        // copy to show an overrun.
        std::vector<uint8_t> out(2000, 0xEE);
        EXPECT_EQ(m.api.GetBlockData(r.block, r.size, out.data(), r.index), r.result) << std::hex << r.block;
        if (r.result == 0) {
            EXPECT_EQ(std::memcmp(out.data(), &m.image[r.offset], r.size), 0) << std::hex << r.block;
            EXPECT_EQ(out[r.size], 0xEE);
        } else {
            EXPECT_EQ(out[0], 0xEE) << "nothing copied";
        }
    }
}

TEST(CsmdExModelBlocks, SyncBackupBlockData)
{
    Mixer m;
    m.set(I::Mic1HpfFreq, 50);
    m.clearFlags();
    // Bits 20 to 24 select the banks Off and 1 to 4, and the 1 copies from the live values into
    // them. Bank 3 isn't selected and keeps 27.
    EXPECT_EQ(m.api.SyncBackupBlockData(1u << 20 | 1u << 24, 1), 0u);
    EXPECT_EQ(m.get(I::Mic1HpfFreq_PresetOff), 50);
    EXPECT_EQ(m.get(I::Mic1HpfFreq_Preset4), 50);
    EXPECT_EQ(m.get(I::Mic1HpfFreq_Preset3), 27);
    EXPECT_EQ(m.detail(), 0u);

    const uint32_t bits = 1u << 21 | 1u << 22;
    EXPECT_EQ(m.api.SyncBackupBlockData(bits, 0), 0u);
    // With the direction 0 the banks are copied to the live values. Two are selected, and the
    // result is the later one, Preset2, at 1034 + 2 * 190 = 1414.
    EXPECT_EQ(std::memcmp(&m.image[0], &m.image[1034 + 2 * 190], 190), 0);
    // Only this direction raises the detail word, with the bank bits themselves added to it.
    EXPECT_EQ(m.detail(), bits | 0x380);
    EXPECT_FALSE(m.dirty(I::Mic1HpfFreq)) << "bank copies mark nothing dirty";
}

TEST(CsmdApiFacade, VersionAndCopy)
{
    EXPECT_EQ(CsmdApi::GetVersion(), 10203u);
    Mixer from;
    Mixer to;
    from.set(I::MicLevel, 33, 1);
    from.set(I::Preset2Onf, 1);
    // Gives the destination a change of its own, so the test can tell kept flags from copied ones.
    to.set(I::StereoLevel, 5, 0);
    from.api.CopySmdApi(&to.api);
    EXPECT_EQ(to.image, from.image);
    EXPECT_TRUE(to.dirty(I::StereoLevel)) << "the copy leaves the destination's flags alone";
    // The value arrives without a dirty flag, so a reader that follows only the flags won't notice
    // the copy.
    EXPECT_FALSE(to.dirty(I::MicLevel, 1));
    EXPECT_EQ(to.get(I::MicLevel, 1), 33);
}

} // namespace

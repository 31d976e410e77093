// Item access: value checks and clipping, addressing, linked channels, and the flags the
// parameter database reads.
#include "MixerFixture.h"

#include "mixer/model/CsmdCore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using I = SmdItem;

TEST(CsmdCore, WriteChecksAndClips)
{
    // One write and all that it leaves behind: the return code, the stored value, the caller's
    // variable and the dirty flag.
    struct Row {
        const char* what;
        I item;
        // The bits combine: 1 clips to the range, 2 adds the value to the stored one, and 4 marks
        // the item dirty even when nothing changes. So 3 is a clipped relative step.
        uint16_t check;
        int32_t before;      // written first (absolute, clipped), unless it equals the default
        int32_t value;
        // 1 means changed and 0 unchanged; codes with the top bit set are refusals. An unsigned
        // item tells above from below its range, while the signed items here give one code for
        // both.
        uint32_t result;
        int32_t stored;
        // The caller's variable is written back: the clipped value if clipping is on, the
        // unclipped sum or input if the write is refused.
        int32_t valueOut;
        bool dirty;
    };
    // A relative step is added first and clipped after: 27 - 100 = -73 becomes the minimum, 4. In
    // the last row 2147483000 + 1000 = 2147484000, which is 0x80000160 in 32 bits; the stored
    // value stays as it was.
    const Row rows[] = {
        {"above max, clip", I::MicLevel, 1, 0, 200, 1, 127, 127, true},
        {"above max, no clip", I::MicLevel, 0, 0, 200, 0x80000002, 0, 200, false},
        {"signed below min, clip", I::MicPan, 1, 0, -70, 1, -63, -63, true},
        {"signed below min, no clip", I::MicPan, 0, 0, -70, 0x80000000, 0, -70, false},
        {"unsigned below min, no clip", I::Mic1HpfFreq, 0, 27, 2, 0x80000003, 27, 2, false},
        {"relative step below zero, clip", I::Mic1HpfFreq, 3, 27, -100, 1, 4, 4, true},
        {"relative signed step", I::MicPan, 3, 10, -80, 1, -63, -63, true},
        {"relative step in range", I::MicLevel, 2, 100, 20, 1, 120, 120, true},
        {"same value", I::MicLevel, 1, 0, 0, 0, 0, 0, false},
        {"same value carried through", I::MicLevel, 5, 0, 0, 0, 0, 0, true},
        // Sums are formed wide, so a step past the top of an s32 item stays above it.
        {"s32 relative overflow, clip", I::SoundpadHash, 3, 2147483000, 1000, 1, 2147483647,
         2147483647, true},
        {"s32 relative overflow, no clip", I::SoundpadHash, 2, 2147483000, 1000, 0x80000000,
         2147483000, int32_t(0x80000160), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Mixer m;
        m.set(r.item, r.before);
        // Clears what the preparing write left, so the dirty flag can only come from the write
        // under test.
        m.clearFlags();
        uint32_t v = static_cast<uint32_t>(r.value);
        EXPECT_EQ(m.api.SetItemData(r.check, 6, 0, &v, smdItem(r.item), 0), r.result);
        EXPECT_EQ(m.get(r.item), r.stored);
        EXPECT_EQ(static_cast<int32_t>(v), r.valueOut);
        EXPECT_EQ(m.dirty(r.item), r.dirty);
    }
    Mixer m;
    m.set(I::MicPan, -70);
    // The clipped -63 is stored as one two's complement byte, 256 - 63 = 193 = 0xC1.
    EXPECT_EQ(m.image[396], 0xC1);
}

TEST(CsmdCore, Addressing)
{
    Mixer m;
    // Channel 0xFFFF addresses all channels of an item at once. The item below, with a single
    // instance, refuses it.
    EXPECT_EQ(m.set(I::MicMute, 1, 0xFFFF), 1u);
    EXPECT_EQ(m.get(I::MicMute, 0), 1);
    EXPECT_EQ(m.get(I::MicMute, 1), 1);
    EXPECT_EQ(m.set(I::Mic1CompEqOnf, 1, 0xFFFF), 0x80000000u);
    // The mics have channels 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(m.set(I::MicMute, 1, 2), 0x80000000u);
    EXPECT_EQ(m.set(I::Mic1HpfFreq, 30, 1), 0x80000000u);

    // Channel strides place each pad's values; multi-byte values are little-endian.
    EXPECT_EQ(m.set(I::SoundpadName, 'A', 3, 1, 6, 0), 1u);
    // Pads start at byte 492 and lie 84 bytes apart: 492 + 3 * 84 = 744.
    EXPECT_EQ(m.image[744], 'A');
    EXPECT_EQ(m.set(I::SoundpadHash, 0x01020304, 0), 1u);
    EXPECT_EQ(std::memcmp(&m.image[560], "\x04\x03\x02\x01", 4), 0);

    const T_SMD_ITEM* name = smdItem(I::SoundpadName);
    struct Row {
        uint32_t mode;
        uint16_t element, channel;
        uint32_t result, out;
    };
    // Modes 1 to 7 succeed and 8 is unknown. Mode 6 gives the number of elements, 64, so element
    // 63 is the last one that mode 7 can read, and 64 fails even for mode 6. Channel 6 fails
    // because the pads end at 5.
    const Row rows[] = {
        {1, 0, 3, 0, 1}, {2, 0, 3, 0, 1}, {3, 0, 3, 0, 255}, {4, 0, 3, 0, 0}, {5, 0, 3, 0, 0},
        {6, 0, 3, 0, 64}, {7, 0, 3, 0, 'A'}, {7, 63, 3, 0, 0}, {7, 64, 3, 0x80000000, 0},
        {6, 64, 3, 0x80000000, 0}, {8, 0, 3, 0x80000005, 0}, {7, 0, 6, 0x80000000, 0},
    };
    for (const Row& r : rows) {
        uint32_t out = 0;
        EXPECT_EQ(m.api.GetItemData(r.mode, r.element, &out, name, r.channel), r.result)
            << "mode " << r.mode << " element " << r.element << " channel " << r.channel;
        // The output is compared only after a success, as a failed read promises nothing about it.
        if (r.result == 0) {
            EXPECT_EQ(out, r.out) << "mode " << r.mode;
        }
    }
    uint32_t out = 0;
    EXPECT_EQ(m.api.GetItemData(7, 0, &out, smdItem(I::MicPan), 1), 0u);
    m.set(I::MicPan, -5, 1);
    m.api.GetItemData(7, 0, &out, smdItem(I::MicPan), 1);
    EXPECT_EQ(out, 0xFFFFFFFBu) << "signed values are sign-extended";
}

TEST(CsmdCore, BadDescriptors)
{
    Mixer m;
    // Works on copies of real descriptors, so the shared table keeps its contents for the other
    // tests.
    T_SMD_ITEM outside = *smdItem(I::Mic1HpfFreq);
    outside.Adrs = SMD_MIXER_SIZE;
    T_SMD_ITEM overhang = *smdItem(I::Mic1CompAttack);
    // Starts on the last byte of the image, so the start is valid and only the end runs over. A
    // check of the address alone would let this through.
    overhang.Adrs = SMD_MIXER_SIZE - 1;
    T_SMD_ITEM badType = *smdItem(I::Mic1HpfFreq);
    badType.Type = 3;
    T_SMD_ITEM pattern = *smdItem(I::Mic1HpfFreq);
    pattern.Type = 2;
    const struct {
        const T_SMD_ITEM* item;
        uint32_t result;
    } rows[] = {{&outside, 0x80000007}, {&overhang, 0x80000007}, {&badType, 0x80000007},
                {&pattern, 0x80000000}, {nullptr, 0x80000007}};
    for (const auto& r : rows) {
        // 30 is valid for this item and differs from the stored 27, so a write that got through
        // would show in the last check.
        uint32_t v = 30;
        EXPECT_EQ(m.api.SetItemData(1, 6, 0, &v, r.item, 0), r.result);
        EXPECT_EQ(m.api.GetItemData(7, 0, &v, r.item, 0), r.result);
    }
    EXPECT_EQ(m.get(I::Mic1HpfFreq), 27);
}

TEST(CsmdCore, PairedMicsLinkChannelsFromTheirOwnImage)
{
    Mixer paired;
    Mixer single;
    // Set straight in the bytes of one image. The shared gl_mixer stays 0 here, so linking can
    // only work if the model looks at its own image.
    paired.image[398] = 1;  // MicPair of channel 0, set without running its rule
    ASSERT_EQ(gl_mixer[398], 0);
    for (Mixer* m : {&paired, &single}) m->clearFlags();

    EXPECT_EQ(paired.set(I::MicLevel, 50, 0), 1u);
    EXPECT_EQ(paired.get(I::MicLevel, 1), 50);
    EXPECT_TRUE(paired.dirty(I::MicLevel, 1, 2));
    EXPECT_FALSE(paired.dirty(I::MicLevel, 1, 3)) << "linked writes leave out task 3";
    EXPECT_TRUE(paired.dirty(I::MicLevel, 0, 3));
    EXPECT_EQ(paired.set(I::MicPan, 20, 0), 1u);
    EXPECT_EQ(paired.get(I::MicPan, 1), 0) << "pan is never linked";

    // A relative write moves the linked channel to the same stored value, not by the step twice.
    EXPECT_EQ(paired.set(I::MicLevel, 5, 0, 3), 1u);
    // 50 + 5 = 55 on both channels. If the linked write were relative again, it could drift from
    // the first one.
    EXPECT_EQ(paired.get(I::MicLevel, 0), 55);
    EXPECT_EQ(paired.get(I::MicLevel, 1), 55);

    // The unpaired model is the control: the same write must leave channel 1 alone.
    EXPECT_EQ(single.set(I::MicLevel, 50, 0), 1u);
    EXPECT_EQ(single.get(I::MicLevel, 1), 0);
}

TEST(CsmdCore, DirtyDetailAndChannelChangeFlags)
{
    Mixer m;
    m.clearFlags();
    m.set(I::StereoLevel, 90, 2);
    EXPECT_TRUE(m.dirty(I::StereoLevel, 2));
    EXPECT_FALSE(m.dirty(I::StereoLevel, 2)) << "reading clears";
    // Each task has its own flag, so the read above, which cleared one, leaves task 1's in place.
    EXPECT_TRUE(m.dirty(I::StereoLevel, 2, 1));
    EXPECT_FALSE(m.dirty(I::StereoLevel, 2, 4)) << "task 4 is not told of this item";
    EXPECT_EQ(m.detail(2), 0x2u);
    EXPECT_EQ(m.detail(2), 0u);
    uint32_t bits = 0;
    EXPECT_EQ(m.api.GetChChgAsgn(2, &bits, smdItem(I::StereoLevel), 0), 0u);
    // One bit for each channel: channel 2 gives 1 << 2 = 4. Reading clears this word too.
    EXPECT_EQ(bits, 0x4u);
    EXPECT_EQ(m.api.GetChChgAsgn(2, &bits, smdItem(I::StereoLevel), 0), 0u);
    EXPECT_EQ(bits, 0u);
    EXPECT_EQ(m.api.GetChChgAsgn(3, &bits, smdItem(I::StereoLevel), 0), 0x80000000u);
    EXPECT_EQ(m.api.GetChChgAsgn(2, &bits, smdItem(I::Mic1HpfFreq), 0), 0x80000000u);

    // Own-only notification marks task 1 and raises its detail word, not task 2's.
    m.clearFlags();
    // The last argument, 2, selects the own-only notification.
    m.set(I::StereoMute, 1, 0, 1, 2);
    EXPECT_FALSE(m.dirty(I::StereoMute, 0, 2));
    EXPECT_TRUE(m.dirty(I::StereoMute, 0, 1));
    EXPECT_EQ(m.detail(2), 0u);
    EXPECT_EQ(m.detail(1), 0x2u);
}

TEST(CsmdCore, ReportWalkAndOutOfRangeChannelsAreSafe)
{
    Mixer m;
    m.set(I::Mic1HpfFreq_Preset2, 40);
    EXPECT_EQ(m.get(I::Mic1HpfFreq_Preset2), 40) << "bank items are written like any other";
    m.set(I::MicLevel, 10, 0xFFFF);
    unsigned int reported = 0;
    for (const T_SMD_ITEM* item : sup_mixer_smdItemTbl) {
        if (!item) continue;
        uint16_t channels = 0;
        ASSERT_EQ(m.api.GetChNum(item, &channels), 0u);
        // Goes two channels past the end on purpose: for a two-channel item it asks for 0 to 3,
        // and 2 and 3 must report nothing.
        for (uint16_t ch = 0; ch < channels + 2; ++ch) {
            const uint32_t d = m.api.GetDirtyFlg(2, ch, item);
            if (item->ItemNo >= 512 || ch >= channels) {
                EXPECT_EQ(d, 0u) << item->Name << " " << ch;
            }
            reported += d;
        }
    }
    // The preset bank item written above has a number from 512 up and is never reported, so only
    // MicLevel counts.
    EXPECT_EQ(reported, 2u) << "MicLevel on both channels";
    EXPECT_EQ(m.api.GetDirtyFlg(2, 0, nullptr), 0u);
    EXPECT_EQ(m.api.GetDirtyFlg(99, 0, smdItem(I::MicLevel)), 0u);

    const T_SMD_ITEM* mute = smdItem(I::MicMute);
    EXPECT_EQ(m.api.GetValidFlg(1, mute), 1u);
    EXPECT_EQ(m.api.GetValidFlg(2, mute), 0x80000000u);
    // Channel 9 doesn't exist, so this must change no flag of the channels that do.
    m.api.SetValidFlg(9, mute, 0);
    EXPECT_EQ(m.api.GetValidFlg(1, mute), 1u);
    m.api.SetValidFlg(1, mute, 0);
    EXPECT_EQ(m.api.GetValidFlg(1, mute), 0u);
    // Valid flags are kept for each channel: clearing channel 1 leaves channel 0 set.
    EXPECT_EQ(m.api.GetValidFlg(0, mute), 1u);
    T_SMD_ITEM beyond = *mute;
    beyond.ItemNo = 1200;
    EXPECT_EQ(m.api.GetValidFlg(0, &beyond), 0x80000000u);
    EXPECT_EQ(m.api.GetDirtyFlg(2, 0, &beyond), 0u);
}

TEST(CsmdCore, ModelsWriteOnlyTheirOwnImage)
{
    Mixer a;
    Mixer b;
    const std::vector<uint8_t> before = b.image;
    // A copy of the shared image, taken before any write, to show that models don't write through
    // to it.
    uint8_t reference[SMD_MIXER_SIZE];
    std::memcpy(reference, gl_mixer, sizeof reference);
    a.set(I::MicLevel, 90, 0xFFFF);
    a.set(I::Preset1Onf, 1);
    a.set(I::MicPair, 1);
    EXPECT_EQ(b.image, before);
    EXPECT_EQ(std::memcmp(reference, gl_mixer, sizeof reference), 0);
    EXPECT_FALSE(b.dirty(I::MicLevel));
}

} // namespace

/*
 * Fills a mixer image with its start values and copies whole byte ranges within it or out of it.
 * InitMixer writes the item defaults, copies the resulting strip into five banks and lays the
 * preset tables over banks 1 to 4. Later, SyncBackupBlockData moves the live strip to or from
 * those banks, and GetBlockData copies out fixed ranges. The live strip starts at offset 0 of the
 * image, so a strip item's Adrs is also its offset inside a bank. The later copies go through the
 * core's BlkCopy and its lock, while InitMixer writes the bytes directly.
 */
#include "mixer/model/CsmdExModel.h"

#include "mixer/model/CsmdCore.h"
#include "mixer/model/CsmdModel.h"
#include "platform/RAssert.h"

#include <cstring>

namespace {

using I = SmdItem;

// The factory presets are kept exactly as delivered, even where a value lies outside its
// item's range: loading a preset copies bytes, and readers clamp what they display.
constexpr SmdPresetValue kPreset1[] = {
    {I::Mic1CompEqOnf, 1}, {I::Mic1CompThreshold, 55}, {I::Mic1CompRatio, 40},
    {I::Mic1CompAttack, 255}, {I::Mic1CompRelease, 210}, {I::Mic1CompKnee, 0},
    {I::Mic1CompOutgain, 20}, {I::Mic1EqHiGain, 214}, {I::Mic1EqHiFreq, 54},
    {I::Mic1EqMhGain, 200}, {I::Mic1EqMhFreq, 68}, {I::Mic1EqMlGain, 150}, {I::Mic1EqMlFreq, 90},
    {I::Mic1EqLoGain, 140}, {I::Mic1EqLoFreq, 102}, {I::VoiceEffectPitchLevel1, 64},
    {I::VoiceEffectPitchLevel2, 64}, {I::VoiceEffectRadioCutoff, 40}, {I::Echo1Level, 59},
    {I::Echo1RevLevel, 103}, {I::Echo1Feedback, 64}, {I::Echo1HighRatio, 4},
    {I::Echo1Diffusion, 104}, {I::Echo1RevSendLevel, 59}, {I::Echo1DelaySendLevel, 59},
    {I::Echo1DlyrevSendLevel, 59}};

// A preset lists overrides only; items not named here keep the default that InitMixer copied into
// the bank first.
constexpr SmdPresetValue kPreset2[] = {
    {I::Mic1CompEqOnf, 1}, {I::Mic1CompThreshold, 55}, {I::Mic1CompRatio, 40},
    {I::Mic1CompAttack, 255}, {I::Mic1CompRelease, 210}, {I::Mic1CompKnee, 0},
    {I::Mic1CompOutgain, 20}, {I::Mic1EqHiGain, 214}, {I::Mic1EqHiFreq, 54},
    {I::Mic1EqMhGain, 200}, {I::Mic1EqMhFreq, 68}, {I::Mic1EqMlGain, 150}, {I::Mic1EqMlFreq, 90},
    {I::Mic1EqLoGain, 140}, {I::Mic1EqLoFreq, 102}, {I::VoiceEffectPitchLevel1, 64},
    {I::VoiceEffectPitchLevel2, 64}, {I::VoiceEffectRadioCutoff, 40},
    {I::Echo1Onf, 1}, {I::Echo1Level, 63}, {I::Echo1EffectType, 2}, {I::Echo1Stereo, 1},
    {I::Echo1DelayLevel, 103}, {I::Echo1RevLevel, 75}, {I::Echo1DelayTime, 5000},
    {I::Echo1DelayHighRatio, 3}, {I::Echo1Feedback, 84}, {I::Echo1RevType, 0},
    {I::Echo1RevTime, 20}, {I::Echo1InitDelay, 0}, {I::Echo1HighRatio, 8}, {I::Echo1Density, 4},
    {I::Echo1Diffusion, 104}, {I::Echo1Hpf, 2}, {I::Echo1Lpf, 52}, {I::Echo1RevSendLevel, 63},
    {I::Echo1DelaySendLevel, 63}, {I::Echo1DlyrevSendLevel, 63}};

constexpr SmdPresetValue kPreset3[] = {
    {I::Mic1CompEqOnf, 1}, {I::Mic1CompKnee, 0}, {I::Mic1EqHiQual, 6},
    {I::Mic1EqHiGain, 214}, {I::Mic1EqHiFreq, 54}, {I::Mic1EqMhGain, 200}, {I::Mic1EqMhFreq, 68},
    {I::Mic1EqMlGain, 150}, {I::Mic1EqMlFreq, 90}, {I::Mic1EqLoGain, 140}, {I::Mic1EqLoFreq, 83},
    {I::VoiceTransOnf, 1}, {I::VoiceTransHarmTranspose, 700}, {I::VoiceTransHarmFormant, 86},
    {I::VoiceEffectPitchLevel1, 64}, {I::VoiceEffectPitchLevel2, 64},
    {I::VoiceEffectRadioCutoff, 40}, {I::Echo1Onf, 1}, {I::Echo1Level, 37},
    {I::Echo1RevLevel, 103}, {I::Echo1Feedback, 64}, {I::Echo1RevTime, 17},
    {I::Echo1InitDelay, 14}, {I::Echo1HighRatio, 9}, {I::Echo1Diffusion, 104}, {I::Echo1Hpf, 2},
    {I::Echo1Lpf, 52}, {I::Echo1RevSendLevel, 37}, {I::Echo1DelaySendLevel, 37},
    {I::Echo1DlyrevSendLevel, 37}};

// Entries of 0 matter as much as the others: they overwrite the item's default in the bank.
constexpr SmdPresetValue kPreset4[] = {
    {I::Mic1CompEqOnf, 1}, {I::Mic1HpfFreq, 23}, {I::Mic1CompKnee, 0}, {I::Mic1CompOutgain, 60},
    {I::Mic1EqHiGain, 200}, {I::Mic1EqHiFreq, 40}, {I::Mic1EqMhGain, 165}, {I::Mic1EqMhFreq, 69},
    {I::Mic1EqMhQual, 32}, {I::Mic1EqMlGain, 140}, {I::Mic1EqMlFreq, 87}, {I::Mic1EqMlQual, 28},
    {I::Mic1EqLoGain, 195}, {I::Mic1EqLoFreq, 97}, {I::Mic1EqLoQual, 6}, {I::VoiceTransOnf, 1},
    {I::VoiceTransHarmFormant, 84}, {I::VoiceEffectOnf, 1}, {I::VoiceEffectType, 3},
    {I::VoiceEffectPitchLevel1, 64}, {I::VoiceEffectPitchLevel2, 64},
    {I::VoiceEffectRadioCutoff, 40}, {I::VoiceTransHarmCorrectScale, 0},
    {I::VoiceTransHarmCorrectMixLevel, 126}, {I::VoiceTransHarmCorrectC, 0},
    {I::VoiceTransHarmCorrectCs, 0}, {I::VoiceTransHarmCorrectDs, 0},
    {I::VoiceTransHarmCorrectF, 0}, {I::VoiceTransHarmCorrectGs, 0},
    {I::VoiceTransHarmCorrectA, 0}, {I::VoiceTransHarmCorrectAs, 0},
    {I::Echo1Onf, 1}, {I::Echo1Level, 63}, {I::Echo1EffectType, 2}, {I::Echo1Stereo, 1},
    {I::Echo1DelayLevel, 103}, {I::Echo1RevLevel, 75}, {I::Echo1DelayTime, 5000},
    {I::Echo1DelayHighRatio, 3}, {I::Echo1Feedback, 84}, {I::Echo1RevType, 0},
    {I::Echo1RevTime, 20}, {I::Echo1InitDelay, 0}, {I::Echo1HighRatio, 8}, {I::Echo1Density, 4},
    {I::Echo1Diffusion, 104}, {I::Echo1Hpf, 2}, {I::Echo1Lpf, 52}, {I::Echo1RevSendLevel, 63},
    {I::Echo1DelaySendLevel, 63}, {I::Echo1DlyrevSendLevel, 63}};

// Instances lie back to back from offset. For {0x2, 405, 4, 3}, index 2 starts at 405 + 2 * 4 =
// 413 and ends before 417.
struct Block {
    uint32_t code;
    uint32_t offset;
    uint32_t bytes;
    uint32_t instances;
};
// Codes are matched whole, not bit by bit. Combined ranges need their own row: 0x300 covers the 40
// bytes of 0x100 and the 22 of 0x200 as one run of 62, whereas 0x3 has no row and is refused.
constexpr Block kBlocks[] = {
    {0x1, 393, 6, 2},        {0x2, 405, 4, 3},       {0x4, 388, 1, 5},       {0x8, 384, 1, 4},
    {0x10, 422, 9, 1},       {0x20, 431, 12, 1},     {0x40, 418, 4, 1},      {0x80, 0, 64, 1},
    {0x100, 128, 40, 1},     {0x200, 168, 22, 1},    {0x300, 128, 62, 1},    {0x400, 190, 64, 1},
    {0x800, 318, 14, 1},     {0x1000, 332, 22, 1},   {0x1800, 318, 36, 1},   {0x2000, 354, 10, 3},
    {0x4000, 492, 84, 6},    {0x8000, 996, 10, 1},   {0x10000, 1006, 22, 1}, {0x20000, 443, 6, 2},
    {0x40000, 1028, 6, 1},   {0x80000, 458, 17, 1},  {0x100000, 475, 17, 1}, {0xFFFFF, 0, 1984, 1},
};

// Stores low byte first, the order in which CsmdCore reads values back. Higher bytes that do not
// fit are dropped without a range check: 300 in one byte becomes 44.
void storeValue(uint8_t* p, uint32_t size, uint32_t value)
{
    for (uint32_t i = 0; i < size; ++i) {
        p[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

// Indexed by bank number. Entry 0 is empty because bank 0 holds the plain defaults.
const SmdPresetList smd_PresetOverrides[5] = {
    {nullptr, 0},
    {kPreset1, sizeof(kPreset1) / sizeof(kPreset1[0])},
    {kPreset2, sizeof(kPreset2) / sizeof(kPreset2[0])},
    {kPreset3, sizeof(kPreset3) / sizeof(kPreset3[0])},
    {kPreset4, sizeof(kPreset4) / sizeof(kPreset4[0])},
};
const uint8_t smd_PresetColorInitTbl[4] = {1, 2, 4, 5};
const uint8_t smd_SoundpadColorInit[6] = {5, 1, 4, 2, 3, 0};

CsmdExModel::CsmdExModel(CsmdCore* core, void* image, unsigned int option)
    : m_core(core), m_image(static_cast<uint8_t*>(image)), m_option(option)
{
}

// Works on the core and image passed in, not on the members. The steps depend on their order: the
// strip must hold its defaults before it is copied to the banks, and the presets must come after
// those copies or they would be overwritten.
void CsmdExModel::InitMixer(CsmdCore* core, void* image)
{
    if (!core || !image) {
        return;
    }
    uint8_t* img = static_cast<uint8_t*>(image);
    uint32_t lErr = 0;
    // Every base item on every channel at its default. Text items default to empty, and
    // the channel-2 EQ name and the padding stay as the zero-filled buffer left them.
    for (unsigned int n = 0; n < 512; ++n) {
        // Table entries may be null and are skipped.
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[n];
        if (!item || item == smdItem(SmdItem::Mic2EqName)) {
            continue;
        }
        uint16_t channels = 1;
        // Errors are only gathered here and checked once after the loop, so one bad descriptor
        // does not stop the remaining items from being filled.
        lErr |= core->GetChNum(item, &channels);
        uint32_t count = 1;
        lErr |= core->GetItemDataForFile(SMD_RD_COUNT, 0, &count, item, 0);
        for (uint16_t ch = 0; ch < channels; ++ch) {
            for (uint32_t e = 0; e < count; ++e) {
                uint32_t def = 0;
                lErr |= core->GetItemDataForFile(SMD_RD_DEFAULT, static_cast<uint16_t>(e), &def, item, ch);
                uint32_t stride = 0;
                // The stride stays 0 for an item without a channel array, so the channel adds
                // nothing to its address.
                if (item->StrAryId && core->model()) {
                    core->model()->SearchStrAry(item->StrAryId, nullptr, &stride, nullptr, nullptr);
                }
                // Bypasses the core's write path, so filling the image sets no dirty bits and runs
                // no rules. With a stride of 84, element 3 of a 2-byte item on channel 2 lands 168
                // + 6 = 174 bytes after Adrs.
                storeValue(img + item->Adrs + stride * ch + e * item->Size, item->Size, def);
            }
        }
    }
    R_ASSERT(!(lErr & 0x80000000u), "InitMixer (smd_exmodel): !(lErr & RERR_ALL_)");

    // The strip at its defaults is bank 0: the live strip and bank Off. Banks 1 to 4 hold
    // the factory presets, laid over the same defaults.
    std::memcpy(img + SMD_BANK_OFF_ADRS, img, SMD_STRIP_BYTES);
    for (unsigned int k = 1; k <= 4; ++k) {
        uint8_t* bank = img + SMD_BANK_OFF_ADRS + SMD_STRIP_BYTES * k;
        std::memcpy(bank, img, SMD_STRIP_BYTES);
        const SmdPresetList& list = smd_PresetOverrides[k];
        for (unsigned int i = 0; i < list.count; ++i) {
            const T_SMD_ITEM* item = smdItem(list.values[i].item);
            // Only works for items inside the first SMD_STRIP_BYTES of the image, since Adrs is
            // used as an offset into the bank. An item with several channels would get the value
            // on channel 0 only.
            storeValue(bank + item->Adrs, item->Size, static_cast<uint32_t>(list.values[i].value));
        }
    }
    const T_SMD_ITEM* color = smdItem(SmdItem::PresetColor);
    for (unsigned int ch = 0; ch < 4; ++ch) {
        // These channels are one byte apart, unlike the pads below.
        img[color->Adrs + ch] = smd_PresetColorInitTbl[ch];
    }
    const T_SMD_ITEM* padColor = smdItem(SmdItem::SoundpadColor);
    for (unsigned int pad = 0; pad < 6; ++pad) {
        // The pads are 84 bytes apart, the instance size of block 0x4000, so pad 5 is written 420
        // bytes after pad 0.
        img[padColor->Adrs + 84 * pad] = smd_SoundpadColorInit[pad];
    }
    // Marks every channel of every item valid, including the text items and the one name the
    // default loop skipped.
    for (const T_SMD_ITEM* item : sup_mixer_smdItemTbl) {
        if (!item) {
            continue;
        }
        uint16_t channels = 1;
        core->GetChNum(item, &channels);
        for (uint16_t ch = 0; ch < channels; ++ch) {
            core->SetValidFlg(ch, item, 1);
        }
    }
}

// Size must equal the block's length exactly; a shorter or longer request is refused rather than
// cut. An unknown block and an index past the last instance both give SMD_ERR_MODE.
uint32_t CsmdExModel::GetBlockData(uint32_t block, uint32_t size, void* destination, uint32_t index)
{
    for (const Block& b : kBlocks) {
        if (b.code != block) {
            continue;
        }
        if (size != b.bytes) {
            return SMD_ERR_SIZE;
        }
        if (index >= b.instances) {
            return SMD_ERR_MODE;
        }
        // Tests the end of the requested instance against the image: index 5 of block 0x4000 ends
        // at 492 + 84 * 6 = 996.
        if (!destination || !m_core || b.offset + b.bytes * (index + 1) > m_core->size()) {
            return SMD_ERR;
        }
        m_core->BlkCopy(0, static_cast<uint8_t*>(destination), m_image + b.offset + b.bytes * index,
                        b.bytes);
        return 0;
    }
    return SMD_ERR_MODE;
}

// Bit SMD_BANK_BITS_SHIFT + k selects bank k. Storing copies the live strip to each selected bank;
// loading copies each selected bank over the live strip in rising order, so with several bits set
// the highest bank is what remains.
uint32_t CsmdExModel::SyncBackupBlockData(uint32_t bankBits, uint8_t store)
{
    if (!m_core) {
        return SMD_ERR;
    }
    uint32_t result = 0;
    for (unsigned int k = 0; k < 5; ++k) {
        if (!(bankBits & (1u << (SMD_BANK_BITS_SHIFT + k)))) {
            continue;
        }
        uint8_t* bank = m_image + SMD_BANK_OFF_ADRS + SMD_STRIP_BYTES * k;
        result |= store ? m_core->BlkCopy(0, bank, m_image, SMD_STRIP_BYTES)
                        : m_core->BlkCopy(0, m_image, bank, SMD_STRIP_BYTES);
    }
    // Only a load changes the live strip, and BlkCopy sets no flags, so the change is announced
    // here for the own task and the others. This happens even when no bank bit was set.
    if (!store) {
        m_core->SetFlg(6, 0x3E, bankBits | 0x380);
    }
    return result;
}

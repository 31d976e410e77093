/*
 * Turns each chunk name into a constant list of mixer items, put together from shared sequences,
 * and into bits that choose the recall fixes. A lookup finds the name's position in smd_ChunkNames
 * and uses it as the index into lists that chunkLists builds together on the first successful
 * lookup. For each name, build drives a Builder that appends group headers, item entries and a
 * closing entry to one vector. The CH1IntLib lists reuse the live channel-1 sequences, with each
 * item redirected to its preset-bank copy. Returned pointers refer to static storage that isn't
 * altered afterwards.
 */
#include "mixer/model/SmdChunkLists.h"

#include "mixer/model/SmdItemTable.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// A name's position here is also the index of its list in chunkLists. build and kClasses compare
// the text itself, so a renamed entry has to be renamed there as well.
const char* const smd_ChunkNames[SMD_CHUNK_COUNT] = {
    "Backup",     "Comm",       "CurScene",     "Scene",         "CH1IntLib0",
    "CH1IntLib1", "CH1IntLib2", "CH1IntLib3",   "CH1IntLib4",    "CH1SimpleLib",
    "CH1VoiceLib", "CH1VoiceVTLib", "CH1MILib", "CH2VoiceLib",   "CH2MILib",
    "CH2MIAmpLib", "FX1Lib",    "FX2Lib",       "SPFXLib",       "SPLib"};

namespace {

using I = SmdItem;

// Recalling a channel-1 library runs the channel-1 and effect-1 fixes. The libraries hold
// the preset-bank copies while the fixes act on the live strip; this one value decides it.
constexpr uint32_t kCh1IntLibClass = 0x03;

struct ChunkClass {
    const char* name;
    uint32_t chunkClass;
};
// The bits follow the contents of the lists: mic-1 items bring 0x01, effect-1 items 0x02, mic-2
// items 0x04 and effect-2 items 0x08. CH2VoiceLib carries Echo2Level and so gets 0x0C, while
// CH2MILib has no effect item and gets 0x04. SPFXLib and SPLib are absent, which gives them 0.
constexpr ChunkClass kClasses[] = {
    {"Backup", 0x1F},          {"Comm", 0x1F},           {"CurScene", 0x1F},
    {"Scene", 0x1F},           {"CH1IntLib0", kCh1IntLibClass}, {"CH1IntLib1", kCh1IntLibClass},
    {"CH1IntLib2", kCh1IntLibClass}, {"CH1IntLib3", kCh1IntLibClass}, {"CH1IntLib4", kCh1IntLibClass},
    {"CH1SimpleLib", 0x03},    {"CH1VoiceLib", 0x03},    {"CH1VoiceVTLib", 0x03},
    {"CH1MILib", 0x01},        {"CH2VoiceLib", 0x0C},    {"CH2MILib", 0x04},
    {"CH2MIAmpLib", 0x04},     {"FX1Lib", 0x02},         {"FX2Lib", 0x08},
};

// The order matters: kMicShort takes the first 33 entries, which end at Mic1EqLoQual. An item
// inserted before the gate moves that cut unless the constant changes too, and kMic2 has to stay
// in step because the same two counts are applied to it.
constexpr I kMic1[] = {
    I::Mic1CompEqOnf, I::Mic1CompEqLinkOnf, I::Mic1HpfOnf, I::Mic1HpfFreq, I::Mic1CompOnf,
    I::Mic1CompThreshold, I::Mic1CompRatio, I::Mic1CompAttack, I::Mic1CompRelease,
    I::Mic1CompKnee, I::Mic1CompOutgain, I::Mic1CompMakeupOnf, I::Mic1CompType, I::Mic1EqOnf,
    I::Mic1EqName, I::Mic1EqHiOnf, I::Mic1EqHiShape, I::Mic1EqHiGain, I::Mic1EqHiFreq,
    I::Mic1EqHiQual, I::Mic1EqMhOnf, I::Mic1EqMhGain, I::Mic1EqMhFreq, I::Mic1EqMhQual,
    I::Mic1EqMlOnf, I::Mic1EqMlGain, I::Mic1EqMlFreq, I::Mic1EqMlQual, I::Mic1EqLoOnf,
    I::Mic1EqLoShape, I::Mic1EqLoGain, I::Mic1EqLoFreq, I::Mic1EqLoQual, I::Mic1GateOnf,
    I::Mic1GateThreshold, I::Mic1GateRange, I::Mic1GateAttack, I::Mic1GateHold,
    I::Mic1GateDecay, I::Mic1CompanderHThreshold, I::Mic1CompanderHRatio,
    I::Mic1CompanderHAttack, I::Mic1CompanderHRelease, I::Mic1CompanderHOutgain,
    I::Mic1CompanderHWidth, I::Mic1CompanderSThreshold, I::Mic1CompanderSRatio,
    I::Mic1CompanderSAttack, I::Mic1CompanderSRelease, I::Mic1CompanderSOutgain,
    I::Mic1CompanderSWidth};

constexpr I kMic2[] = {
    I::Mic2CompEqOnf, I::Mic2CompEqLinkOnf, I::Mic2HpfOnf, I::Mic2HpfFreq, I::Mic2CompOnf,
    I::Mic2CompThreshold, I::Mic2CompRatio, I::Mic2CompAttack, I::Mic2CompRelease,
    I::Mic2CompKnee, I::Mic2CompOutgain, I::Mic2CompMakeupOnf, I::Mic2CompType, I::Mic2EqOnf,
    I::Mic2EqName, I::Mic2EqHiOnf, I::Mic2EqHiShape, I::Mic2EqHiGain, I::Mic2EqHiFreq,
    I::Mic2EqHiQual, I::Mic2EqMhOnf, I::Mic2EqMhGain, I::Mic2EqMhFreq, I::Mic2EqMhQual,
    I::Mic2EqMlOnf, I::Mic2EqMlGain, I::Mic2EqMlFreq, I::Mic2EqMlQual, I::Mic2EqLoOnf,
    I::Mic2EqLoShape, I::Mic2EqLoGain, I::Mic2EqLoFreq, I::Mic2EqLoQual, I::Mic2GateOnf,
    I::Mic2GateThreshold, I::Mic2GateRange, I::Mic2GateAttack, I::Mic2GateHold,
    I::Mic2GateDecay, I::Mic2CompanderHThreshold, I::Mic2CompanderHRatio,
    I::Mic2CompanderHAttack, I::Mic2CompanderHRelease, I::Mic2CompanderHOutgain,
    I::Mic2CompanderHWidth, I::Mic2CompanderSThreshold, I::Mic2CompanderSRatio,
    I::Mic2CompanderSAttack, I::Mic2CompanderSRelease, I::Mic2CompanderSOutgain,
    I::Mic2CompanderSWidth};

constexpr I kFx1[] = {
    I::Echo1Onf, I::Echo1EffectType, I::Echo1Level, I::Echo1Stereo, I::Echo1DelayLevel,
    I::Echo1RevLevel, I::Echo1DelayTime, I::Echo1DelayHighRatio, I::Echo1Feedback,
    I::Echo1RevType, I::Echo1RevTime, I::Echo1InitDelay, I::Echo1HighRatio, I::Echo1Density,
    I::Echo1Diffusion, I::Echo1Hpf, I::Echo1Lpf, I::Echo1RevSendLevel, I::Echo1DelaySendLevel,
    I::Echo1DlyrevSendLevel};

constexpr I kFx2[] = {
    I::Echo2Onf, I::Echo2EffectType, I::Echo2Level, I::Echo2Stereo, I::Echo2DelayLevel,
    I::Echo2RevLevel, I::Echo2DelayTime, I::Echo2DelayHighRatio, I::Echo2Feedback,
    I::Echo2RevType, I::Echo2RevTime, I::Echo2InitDelay, I::Echo2HighRatio, I::Echo2Density,
    I::Echo2Diffusion, I::Echo2Hpf, I::Echo2Lpf, I::Echo2RevSendLevel, I::Echo2DelaySendLevel,
    I::Echo2DlyrevSendLevel};

// Differs from kFx1 in two ways: Echo1Level comes before Echo1EffectType, and the three send
// levels at the end are left out, giving 17 items instead of 20. A shortened kFx1 can't stand in
// for it, as the order would change.
constexpr I kFx1Lib[] = {
    I::Echo1Onf, I::Echo1Level, I::Echo1EffectType, I::Echo1Stereo, I::Echo1DelayLevel,
    I::Echo1RevLevel, I::Echo1DelayTime, I::Echo1DelayHighRatio, I::Echo1Feedback,
    I::Echo1RevType, I::Echo1RevTime, I::Echo1InitDelay, I::Echo1HighRatio, I::Echo1Density,
    I::Echo1Diffusion, I::Echo1Hpf, I::Echo1Lpf};

constexpr I kFx2Lib[] = {
    I::Echo2Onf, I::Echo2Level, I::Echo2EffectType, I::Echo2Stereo, I::Echo2DelayLevel,
    I::Echo2RevLevel, I::Echo2DelayTime, I::Echo2DelayHighRatio, I::Echo2Feedback,
    I::Echo2RevType, I::Echo2RevTime, I::Echo2InitDelay, I::Echo2HighRatio, I::Echo2Density,
    I::Echo2Diffusion, I::Echo2Hpf, I::Echo2Lpf};

constexpr unsigned int kMicLong = 51;   // the whole strip
constexpr unsigned int kMicShort = 33;  // without the gate and compander

constexpr I kVoice[] = {
    I::VoiceTransOnf, I::VocalHarmOnf, I::VoiceTransHarmTranspose, I::VoiceTransHarmFormant,
    I::VoiceTransHarmLevel, I::VoiceTransHarmCorrectSense, I::VoiceTransHarmCorrectKey,
    I::VoiceTransHarmCorrectScale, I::VoiceTransHarmCorrectMixLevel, I::VoiceTransHarmCorrectC,
    I::VoiceTransHarmCorrectCs, I::VoiceTransHarmCorrectD, I::VoiceTransHarmCorrectDs,
    I::VoiceTransHarmCorrectE, I::VoiceTransHarmCorrectF, I::VoiceTransHarmCorrectFs,
    I::VoiceTransHarmCorrectG, I::VoiceTransHarmCorrectGs, I::VoiceTransHarmCorrectA,
    I::VoiceTransHarmCorrectAs, I::VoiceTransHarmCorrectB, I::VoiceEffectOnf, I::VoiceEffectType,
    I::VoiceEffectPitchPitch1, I::VoiceEffectPitchFine1, I::VoiceEffectPitchLevel1,
    I::VoiceEffectPitchPitch2, I::VoiceEffectPitchFine2, I::VoiceEffectPitchLevel2,
    I::VoiceEffectRadioCutoff, I::VoiceEffectRadioDrive, I::VoiceEffectRadioLpfCutoff,
    I::VoiceEffectTremoloSpeed, I::VoiceEffectTremoloDepth};

constexpr I kAmp[] = {
    I::AmpSimOnf, I::AmpSimHighLow, I::AmpSimGain, I::AmpSimBass, I::AmpSimMiddle,
    I::AmpSimTreble, I::AmpSimPresence, I::AmpSimMaster, I::AmpSimOutput, I::AmpSimSpType,
    I::AmpSimSpAir, I::AmpSimMicPosition, I::AmpSimHidInput, I::AmpSimHidMaxOut};

constexpr I kDuck[] = {I::DuckerOnf, I::DuckerSource, I::DuckerThreshold, I::DuckerRange,
                       I::DuckerAttack, I::DuckerHold, I::DuckerDecay};

constexpr I kPadRev[] = {
    I::SoundpadRevOnf, I::SoundpadRevLevel, I::SoundpadRevType, I::SoundpadRevTime,
    I::SoundpadRevInitDelay, I::SoundpadRevHighRatio, I::SoundpadRevDensity,
    I::SoundpadRevDiffusion, I::SoundpadRevHpf, I::SoundpadRevLpf};

constexpr I kMbc[] = {
    I::MulticompOnf, I::Multicomp1KnobOnf, I::Multicomp1KnobLevel, I::MulticompLowAttack,
    I::MulticompLowThreshold, I::MulticompLowRatio, I::MulticompLowGain, I::MulticompLowBypass,
    I::MulticompMidAttack, I::MulticompMidThreshold, I::MulticompMidRatio, I::MulticompMidGain,
    I::MulticompMidBypass, I::MulticompHighAttack, I::MulticompHighThreshold,
    I::MulticompHighRatio, I::MulticompHighGain, I::MulticompHighBypass, I::MulticompXoverlm,
    I::MulticompXovermh, I::MulticompRelease, I::MulticompOutlevel};

constexpr I kOdly[] = {I::OutputDelayOnf, I::OutputDelayFrameRate, I::OutputDelayTime,
                       I::OutputDelayFrame};

// The chunks take different parts of this sequence: Comm uses all of it, Backup drops the hash,
// and CurScene and SPLib drop the hash, the status and both addresses.
constexpr I kPadC[] = {
    I::SoundpadName, I::SoundpadColor, I::SoundpadStatus, I::SoundpadHash, I::SoundpadHold,
    I::SoundpadPlayMode, I::SoundpadStartAdrs, I::SoundpadEndAdrs, I::SoundpadRevsndOnf,
    I::SoundpadRevsndLevel, I::SoundpadLevel};

constexpr I kMuteSafes[] = {
    I::SystemMic1MuteSafe, I::SystemMic2MuteSafe, I::SystemStereo12MuteSafe,
    I::SystemStereo34MuteSafe, I::SystemStereo56MuteSafe, I::SystemEcho1MuteSafe,
    I::SystemEcho2MuteSafe};

constexpr I kMixMinus[] = {
    I::SystemMixMinus1Mic2Mute, I::SystemMixMinus1Stereo12Mute, I::SystemMixMinus1Stereo34Mute,
    I::SystemMixMinus1Stereo56Mute, I::SystemMixMinus2Mic1Mute, I::SystemMixMinus2Stereo12Mute,
    I::SystemMixMinus2Stereo34Mute, I::SystemMixMinus2Stereo56Mute, I::SystemMixoutLinkOnf};

constexpr I kOutputs[] = {I::SystemMainoutSelect, I::SystemMainoutDimSelect,
                          I::SystemMonioutSelect, I::SystemMonioutDimSelect,
                          I::SystemAuxoutSelect, I::SystemAuxoutDimSelect};

// Base items mirrored by each preset bank, in bank order.
unsigned int bankIndex(unsigned int n)
{
    // The ranges are packed without gaps: ids 15 to 80 give 0 to 65, 227 gives 66, and the rest
    // follow as 67 to 82, 83 to 85 and 86 to 104. These 105 results fit into the 128 slots that
    // each bank spans. Id 229, for example, becomes 67.
    if (n >= 15 && n <= 80) return n - 15;
    if (n == 227) return 66;
    if (n >= 229 && n <= 244) return 67 + (n - 229);
    if (n >= 250 && n <= 252) return 83 + (n - 250);
    if (n >= 261 && n <= 279) return 86 + (n - 261);
    return 0xFFFF;
}

// Appends one chunk's entries to a vector it doesn't own, and returns itself so that calls can be
// chained. A group call comes before the items it covers, and end comes last.
class Builder {
public:
    Builder(std::vector<T_FILE_ITEM>& out, int bank) : m_out(out), m_bank(bank) {}

    Builder& group(uint16_t first, uint16_t count)
    {
        // The top bit tells a header from an item entry, first starts at bit 16 and count fills
        // the low 16 bits, so group(1, 1) gives 0x80010001. first has to stay below 0x8000, or it
        // would run into the top bit.
        m_out.push_back({0x80000000u | uint32_t(first) << 16 | count, 0, nullptr});
        return *this;
    }
    Builder& add(std::initializer_list<I> items)
    {
        for (I i : items) item(i);
        return *this;
    }
    // count limits how far into the sequence the loop looks, not how many items come out, because
    // excluded entries use it up too. With a count of 33 and three exclusions inside that stretch,
    // 30 items are added. A count above N stops at N.
    template <size_t N>
    Builder& add(const I (&seq)[N], std::initializer_list<I> without = {}, size_t count = N)
    {
        for (size_t k = 0; k < count && k < N; ++k) {
            bool skip = false;
            for (I w : without) skip = skip || w == seq[k];
            if (!skip) item(seq[k]);
        }
        return *this;
    }
    // The two monitor mixes: mic sends, stereo sends, sound pad.
    Builder& monitors()
    {
        group(0, 2).add({I::SystemMonitor1MicMute, I::SystemMonitor1MicLevel, I::SystemMonitor1MicSendPoint});
        group(0, 3).add({I::SystemMonitor1StereoMute, I::SystemMonitor1StereoLevel, I::SystemMonitor1StereoSendPoint});
        group(0, 1).add({I::SystemMonitor1SoundpadMute, I::SystemMonitor1SoundpadLevel});
        group(0, 2).add({I::SystemMonitor2MicMute, I::SystemMonitor2MicLevel, I::SystemMonitor2MicSendPoint});
        group(0, 3).add({I::SystemMonitor2StereoMute, I::SystemMonitor2StereoLevel, I::SystemMonitor2StereoSendPoint});
        group(0, 1).add({I::SystemMonitor2SoundpadMute, I::SystemMonitor2SoundpadLevel});
        return *this;
    }
    // The list is handed out as a bare pointer with no length, so without this entry a reader
    // would run past the end of the vector.
    void end() { m_out.push_back({0, 0, nullptr}); }

private:
    // Points the entry at the item's table row, first moving the id into the bank's own stretch
    // when a bank is set. Bank 2 and id 20 give 512 + 256 + 5 = 773. In bank mode the id has to
    // lie in one of bankIndex's ranges.
    void item(I i)
    {
        unsigned int n = static_cast<uint16_t>(i);
        if (m_bank >= 0) {
            n = 512 + 128 * static_cast<unsigned int>(m_bank) + bankIndex(n);
        }
        m_out.push_back({1, 0, sup_mixer_smdItemTbl[n]});
    }

    std::vector<T_FILE_ITEM>& m_out;
    // Preset bank that items are redirected to, or -1 for the live items.
    int m_bank;
};

// The shortest of the three system variants: SystemMuteMasterOnf and SystemDimmerOnf are left out.
// Like the other two it opens no group, so the caller has to open one first.
void sysB(Builder& b)
{
    b.add({I::SystemFootSwSelect, I::SystemMic1HeadsetGain, I::SystemLedBrightness})
        .add(kMuteSafes)
        .add(kOutputs)
        .add({I::SystemPhones1OutSelect, I::SystemPhones2OutSelect, I::SystemDimmerLevel})
        .add(kMixMinus);
}

// Holds the same items as sysS in a different order, so swapping the two would change the sequence
// of entries in the list.
void sysC(Builder& b)
{
    b.add({I::SystemFootSwSelect, I::SystemLedBrightness, I::SystemMic1HeadsetGain})
        .add(kMuteSafes)
        .add({I::SystemMuteMasterOnf})
        .add(kOutputs)
        .add({I::SystemPhones1OutSelect, I::SystemPhones2OutSelect, I::SystemDimmerOnf,
              I::SystemDimmerLevel})
        .add(kMixMinus);
}

void sysS(Builder& b)
{
    b.add({I::SystemFootSwSelect, I::SystemMic1HeadsetGain})
        .add(kMuteSafes)
        .add({I::SystemMuteMasterOnf})
        .add(kOutputs)
        .add({I::SystemDimmerOnf, I::SystemDimmerLevel, I::SystemPhones1OutSelect,
              I::SystemPhones2OutSelect, I::SystemLedBrightness})
        .add(kMixMinus);
}

// Builds both scene lists. pads decides whether the sound pad settings and the pad reverb go in,
// which CurScene has and Scene lacks. The EQ names of both mics are left out either way.
void scene(Builder& b, bool pads)
{
    b.group(0, 2).add({I::MicPan, I::MicPair});
    b.group(0, 4).add({I::PresetColor});
    b.group(0, 1).add(kMic1, {I::Mic1EqName});
    b.group(0, 1).add(kVoice);
    b.group(0, 1).add(kFx1);
    b.group(0, 1).add(kMic2, {I::Mic2EqName});
    b.group(0, 1).add(kAmp);
    b.group(0, 1).add(kFx2);
    b.group(0, 3).add(kDuck);
    if (pads) {
        b.group(0, 6).add(kPadC, {I::SoundpadStatus, I::SoundpadHash, I::SoundpadStartAdrs,
                                  I::SoundpadEndAdrs});
        b.group(0, 1).add(kPadRev);
    }
    b.group(0, 1).add(kMbc);
    b.group(0, 1).add(kOdly);
    // This header belongs to the items that sysS adds next.
    b.group(0, 1);
    sysS(b);
    b.monitors();
}

// Appends the list for one chunk, so out should arrive empty. The name picks the branch; a name
// without a branch would get just the closing entry.
void build(unsigned int chunk, std::vector<T_FILE_ITEM>& out)
{
    const char* name = smd_ChunkNames[chunk];
    // The nine compared characters are the text CH1IntLib, so name[9] is the bank digit and
    // CH1IntLib3 gives bank 3. This holds for single-digit banks only. Other chunks get -1 and
    // keep the live items.
    const bool bankLib = std::strncmp(name, "CH1IntLib", 9) == 0;
    Builder b(out, bankLib ? name[9] - '0' : -1);
    const std::initializer_list<I> mic1Short = {I::Mic1CompEqLinkOnf, I::Mic1CompType, I::Mic1EqName};
    const std::initializer_list<I> mic2Short = {I::Mic2CompEqLinkOnf, I::Mic2CompType, I::Mic2EqName};
    const std::string n = name;
    if (n == "Backup") {
        b.group(0, 2).add({I::MicMute, I::MicPan, I::MicPair});
        b.group(0, 3).add({I::StereoMute});
        b.group(0, 1).add(kMic1);
        b.group(0, 1).add(kVoice);
        b.group(0, 1).add(kFx1);
        b.group(0, 1).add(kMic2);
        b.group(0, 1).add(kAmp);
        b.group(0, 1).add(kFx2);
        b.group(0, 3).add(kDuck);
        b.group(0, 6).add(kPadC, {I::SoundpadHash});
        b.group(0, 1).add(kPadRev);
        b.group(0, 1).add(kMbc);
        b.group(0, 1).add(kOdly);
        b.group(0, 1);
        sysB(b);
        b.monitors();
        b.group(0, 4).add({I::PresetColor});
        // No other list carries these items. PresetEdit comes back with a restored backup, so
        // forcing it to 1 after the recall would overwrite the restored value.
        b.group(0, 1).add({I::Preset0Onf, I::Preset1Onf, I::Preset2Onf, I::Preset3Onf,
                           I::Preset4Onf, I::PresetEdit});
    } else if (n == "Comm") {
        b.group(0, 2).add({I::MicMute, I::MicLevel, I::MicPan, I::MicPair});
        b.group(0, 1).add({I::MicInputSelect});
        b.group(0, 3).add({I::StereoLevel, I::StereoToBcOnf, I::StereoInputSelect});
        b.group(0, 1).add(kMic1, {I::Mic1CompEqLinkOnf});
        b.group(0, 1).add(kVoice);
        b.group(0, 1).add(kFx1);
        b.group(0, 1).add(kMic2, {I::Mic2CompEqLinkOnf});
        b.group(0, 1).add(kAmp);
        b.group(0, 1).add(kFx2);
        b.group(0, 3).add(kDuck);
        b.group(0, 1).add({I::SystemSoundpadState});
        b.group(0, 6).add(kPadC);
        b.group(0, 1).add(kPadRev);
        b.group(0, 1).add(kMbc);
        b.group(0, 1).add(kOdly);
        b.group(0, 1);
        sysC(b);
        b.monitors();
        b.group(0, 4).add({I::PresetColor});
    } else if (n == "CurScene" || n == "Scene") {
        scene(b, n == "CurScene");
    } else if (bankLib) {
        // The builder is in bank mode here: the sequences name live items, but the entries point
        // to the bank's copies. An item added to one of these sequences therefore needs a place in
        // bankIndex too.
        b.group(0, 1).add(kMic1, {I::Mic1CompEqLinkOnf});
        b.group(0, 1).add(kVoice);
        b.group(0, 1).add(kFx1);
    } else if (n == "CH1SimpleLib") {
        b.group(0, 1).add({I::MicPan});
        b.group(0, 1).add(kMic1, mic1Short, kMicShort);
        b.group(0, 1).add({I::VoiceTransOnf});
        b.group(0, 1).add(kFx1Lib);
    } else if (n == "CH1VoiceLib") {
        b.group(0, 1).add({I::MicPan});
        b.group(0, 1).add(kMic1, {I::Mic1CompEqLinkOnf, I::Mic1EqName}, kMicLong);
        b.group(0, 1).add({I::VoiceTransOnf});
        b.group(0, 1).add({I::Echo1Level});
    } else if (n == "CH1VoiceVTLib") {
        b.group(0, 1).add({I::MicPan});
        b.group(0, 1).add(kMic1, mic1Short, kMicShort);
        b.group(0, 1).add(kVoice);
        b.group(0, 1).add({I::Echo1Level});
    } else if (n == "CH1MILib") {
        b.group(0, 1).add({I::MicPan});
        b.group(0, 1).add(kMic1, mic1Short, kMicShort);
        b.group(0, 1).add({I::VoiceTransOnf});
    } else if (n == "CH2VoiceLib") {
        // MicPan is one item shared by both mics, so first is 1 to reach the second mic. The Mic2
        // items have ids of their own and start at 0.
        b.group(1, 1).add({I::MicPan});
        b.group(0, 1).add(kMic2, {I::Mic2CompEqLinkOnf, I::Mic2EqName}, kMicLong);
        b.group(0, 1).add({I::AmpSimOnf});
        b.group(0, 1).add({I::Echo2Level});
    } else if (n == "CH2MILib") {
        b.group(0, 1).add(kMic2, mic2Short, kMicShort);
        b.group(0, 1).add({I::AmpSimOnf});
    } else if (n == "CH2MIAmpLib") {
        b.group(0, 1).add(kMic2, mic2Short, kMicShort);
        b.group(0, 1).add(kAmp);
    } else if (n == "FX1Lib") {
        b.group(0, 1).add(kFx1Lib);
    } else if (n == "FX2Lib") {
        b.group(0, 1).add(kFx2Lib);
    } else if (n == "SPFXLib") {
        b.group(0, 1).add(kPadRev);
    } else if (n == "SPLib") {
        b.group(0, 6).add(kPadC, {I::SoundpadStatus, I::SoundpadHash, I::SoundpadStartAdrs,
                                  I::SoundpadEndAdrs});
        b.group(0, 1).add(kPadRev);
    }
    b.end();
}

// Built on first use from the sequences above and never changed afterwards.
const std::vector<T_FILE_ITEM>* chunkLists()
{
    // The initialiser of a local static runs once, even if several threads arrive together. The
    // inner vectors aren't touched after that, so pointers into them stay valid until the program
    // shuts down.
    static const std::vector<std::vector<T_FILE_ITEM>> lists = [] {
        std::vector<std::vector<T_FILE_ITEM>> all(SMD_CHUNK_COUNT);
        for (unsigned int c = 0; c < SMD_CHUNK_COUNT; ++c) build(c, all[c]);
        return all;
    }();
    return lists.data();
}

} // namespace

const T_FILE_ITEM* smd_model_GetChunkItems(const char* name)
{
    if (!name) {
        return nullptr;
    }
    for (unsigned int c = 0; c < SMD_CHUNK_COUNT; ++c) {
        if (std::strcmp(name, smd_ChunkNames[c]) == 0) {
            // The first match builds the lists of all chunks, not just the requested one. An
            // unknown name never starts that work.
            return chunkLists()[c].data();
        }
    }
    return nullptr;
}

uint32_t smdChunkClass(const char* name)
{
    for (const ChunkClass& c : kClasses) {
        // The null test sits inside the loop, so a null name matches nothing and ends up at 0.
        if (name && std::strcmp(name, c.name) == 0) {
            return c.chunkClass;
        }
    }
    return 0;
}

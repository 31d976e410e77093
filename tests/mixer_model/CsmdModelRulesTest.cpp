// The rules that follow a write, and the fixes that follow the recall of an older chunk.
#include "MixerFixture.h"

#include "mixer/model/CsmdCore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using I = SmdItem;

// Checks which other items change when one mixer item is written, and which are reset after an
// older chunk is recalled. The table-driven tests hand rows to a shared runner: setup writes
// prepare a new mixer, the change flags are cleared, one trigger write follows, then item values
// and the detail word are compared. Preset selection and mic pairing run as longer scenarios,
// where each step relies on the state left by the steps before it. The last two tests also call
// the core directly, one for the fixes after a recall and one for writes made during it.
struct Write {
    I item;
    int32_t value;
    uint16_t channel = 0;
};
// A value that must hold after the trigger. Rows also list items that must stay put, such as
// Mic1CompOutgain at 40 when channel 2 is edited.
struct Expect {
    I item;
    int32_t value;
    uint16_t channel = 0;
};
// Rows are brace-initialised by position, so the field order here is part of the tables passed to
// runRows. An empty setup means the trigger acts on the mixer's starting values.
struct RuleRow {
    const char* what;
    std::vector<Write> setup;
    Write trigger;
    std::vector<Expect> expect;
    uint32_t detail;  // task 2's detail word after the trigger
};

// A failed ASSERT on a setup write returns from this function, so the remaining rows are skipped
// too; a failed EXPECT lets them run on.
void runRows(const std::vector<RuleRow>& rows)
{
    for (const RuleRow& r : rows) {
        SCOPED_TRACE(r.what);
        // A new mixer for each row keeps values and flags from leaking into the next one, so rows
        // can be reordered or removed freely.
        Mixer m;
        for (const Write& w : r.setup) ASSERT_FALSE(smdFailed(m.set(w.item, w.value, w.channel)));
        // Setup writes raise flags as well. Without this the detail word would mix their bits with
        // those of the trigger.
        m.clearFlags();
        EXPECT_FALSE(smdFailed(m.set(r.trigger.item, r.trigger.value, r.trigger.channel)));
        for (const Expect& e : r.expect) {
            EXPECT_EQ(m.get(e.item, e.channel), e.value) << smdItem(e.item)->Name;
        }
        EXPECT_EQ(m.detail(2), r.detail);
    }
}

// The two crossovers keep at least 12 steps between them, and the one just written wins: 90 pushes
// the upper to 90 + 12 = 102, and 40 pulls the lower to 40 - 12 = 28. With the lower at 50 the
// limit is 62, so the upper stays at 93.
TEST(CsmdModelRules, MultibandCompressor)
{
    // The one-knob level drives the band settings only while the one-knob switch is on; otherwise
    // the low threshold stays at 107. Switching it on overwrites settings made by hand: threshold
    // 80 becomes 121, the high bypass is cleared and the lower crossover goes from 50 to 36.
    runRows({
        {"crossover pushed up", {}, {I::MulticompXoverlm, 90}, {{I::MulticompXovermh, 102}}, 0x10000},
        {"crossover pushed down", {}, {I::MulticompXovermh, 40}, {{I::MulticompXoverlm, 28}}, 0x10000},
        {"crossover far enough apart", {}, {I::MulticompXoverlm, 50}, {{I::MulticompXovermh, 93}}, 0x10000},
        {"one-knob level", {{I::Multicomp1KnobOnf, 1}}, {I::Multicomp1KnobLevel, 24},
         {{I::MulticompLowThreshold, 97}, {I::MulticompMidThreshold, 97}, {I::MulticompHighThreshold, 97},
          {I::MulticompLowRatio, 3}, {I::MulticompMidRatio, 3}, {I::MulticompHighRatio, 3},
          {I::MulticompLowGain, 45}, {I::MulticompMidGain, 45}, {I::MulticompHighGain, 45},
          {I::MulticompLowAttack, 17}, {I::MulticompMidAttack, 19}, {I::MulticompHighAttack, 9},
          {I::MulticompXovermh, 93}, {I::MulticompRelease, 7}},
         0x10000},
        {"one-knob level while off", {}, {I::Multicomp1KnobLevel, 24}, {{I::MulticompLowThreshold, 107}}, 0x10000},
        {"one-knob switched on",
         {{I::MulticompLowThreshold, 80}, {I::MulticompHighBypass, 1}, {I::MulticompXoverlm, 50}},
         {I::Multicomp1KnobOnf, 1},
         {{I::MulticompLowThreshold, 121}, {I::MulticompHighRatio, 0}, {I::MulticompMidGain, 37},
          {I::MulticompHighBypass, 0}, {I::MulticompXoverlm, 36}, {I::MulticompXovermh, 93}},
         0x10000},
    });
}

// The expected gains, in tenths of a dB, fit (1 - 1/ratio) * (73 - threshold), where ratio value
// 20 stands for 2.0, 5 for 1.25 and 120 for infinity. Threshold 53 at 2.0 gives 0.5 * 20 = 10 dB,
// so 100. Threshold 33 would give 20 dB and is held at 180. The infinite ratio at threshold 70
// gives 3 dB, so 30.
TEST(CsmdModelRules, MakeupGain)
{
    // The rounding probe expects 99, not 100, because the product is cut off rather than rounded.
    // Rearranging the formula or moving it to another floating-point type can change that result.
    runRows({
        {"capped at 18 dB", {{I::Mic1CompMakeupOnf, 1}, {I::Mic1CompRatio, 20}}, {I::Mic1CompThreshold, 33},
         {{I::Mic1CompOutgain, 180}}, 0x84},
        {"10 dB", {{I::Mic1CompMakeupOnf, 1}, {I::Mic1CompRatio, 20}, {I::Mic1CompThreshold, 33}},
         {I::Mic1CompThreshold, 53}, {{I::Mic1CompOutgain, 100}}, 0x84},
        // (1 - 1/1.25) * 50 falls just short of 10 in double precision.
        {"rounding probe", {{I::Mic1CompMakeupOnf, 1}, {I::Mic1CompRatio, 5}}, {I::Mic1CompThreshold, 23},
         {{I::Mic1CompOutgain, 99}}, 0x84},
        {"infinite ratio", {{I::Mic1CompMakeupOnf, 1}, {I::Mic1CompThreshold, 70}}, {I::Mic1CompRatio, 120},
         {{I::Mic1CompOutgain, 30}}, 0x84},
        {"switched on", {{I::Mic1CompRatio, 20}, {I::Mic1CompThreshold, 63}}, {I::Mic1CompMakeupOnf, 1},
         {{I::Mic1CompOutgain, 50}}, 0x84},
        {"make-up off", {}, {I::Mic1CompThreshold, 23}, {{I::Mic1CompOutgain, 40}}, 0x84},
        {"channel 2", {{I::Mic2CompMakeupOnf, 1}, {I::Mic2CompRatio, 5}}, {I::Mic2CompThreshold, 23},
         {{I::Mic2CompOutgain, 99}, {I::Mic1CompOutgain, 40}}, 0x400},
    });
}

// Delay frames and time are two views of one delay. The expected values fit 60, 120 and 240 frames
// per second for rates 0, 1 and 2: 45 frames at 60 give 750 ms. Changing the rate keeps the time
// and recomputes the frames, so 750 ms at 120 gives 90. Frames are capped at 3000 before the time
// is derived, hence 50000.
TEST(CsmdModelRules, VoiceOutputsAndEffects)
{
    // Key 2 with scale 3 must enable C sharp, D, E, F sharp, G, A and B, the D major scale;
    // editing a note by hand then drops the scale to 0. An effect level is written through to the
    // send of the current type, and choosing a type reads its send back into the level, which is
    // why returning to type 0 restores 103.
    runRows({
        {"key 2 scale 3", {{I::VoiceTransHarmCorrectKey, 2}}, {I::VoiceTransHarmCorrectScale, 3},
         {{I::VoiceTransHarmCorrectC, 0}, {I::VoiceTransHarmCorrectCs, 1}, {I::VoiceTransHarmCorrectD, 1},
          {I::VoiceTransHarmCorrectDs, 0}, {I::VoiceTransHarmCorrectE, 1}, {I::VoiceTransHarmCorrectF, 0},
          {I::VoiceTransHarmCorrectFs, 1}, {I::VoiceTransHarmCorrectG, 1}, {I::VoiceTransHarmCorrectGs, 0},
          {I::VoiceTransHarmCorrectA, 1}, {I::VoiceTransHarmCorrectAs, 0}, {I::VoiceTransHarmCorrectB, 1}},
         0x104},
        {"note edited by hand", {}, {I::VoiceTransHarmCorrectE, 0}, {{I::VoiceTransHarmCorrectScale, 0}}, 0x104},
        {"scale off", {}, {I::VoiceTransHarmCorrectScale, 0}, {{I::VoiceTransHarmCorrectC, 1}}, 0x104},
        {"frames to time", {}, {I::OutputDelayFrame, 45}, {{I::OutputDelayTime, 750}}, 0x40000},
        {"frames capped", {}, {I::OutputDelayFrame, 4000},
         {{I::OutputDelayFrame, 3000}, {I::OutputDelayTime, 50000}}, 0x40000},
        {"frame rate", {{I::OutputDelayFrame, 45}}, {I::OutputDelayFrameRate, 1}, {{I::OutputDelayFrame, 90}}, 0x40000},
        {"time to frames", {{I::OutputDelayFrameRate, 2}}, {I::OutputDelayTime, 500}, {{I::OutputDelayFrame, 120}}, 0x40000},
        {"level follows into the send", {{I::Echo1EffectType, 1}}, {I::Echo1Level, 90},
         {{I::Echo1DelaySendLevel, 90}, {I::Echo1RevSendLevel, 103}}, 0x204},
        {"type loads its send", {{I::Echo1EffectType, 1}, {I::Echo1Level, 90}}, {I::Echo1EffectType, 0},
         {{I::Echo1Level, 103}}, 0x204},
        {"effect 2", {{I::Echo2EffectType, 2}}, {I::Echo2Level, 10}, {{I::Echo2DlyrevSendLevel, 10}}, 0x1000},
        {"reverb type", {}, {I::Echo1RevType, 3},
         {{I::Echo1RevTime, 29}, {I::Echo1InitDelay, 17}, {I::Echo1HighRatio, 3}, {I::Echo1Density, 4},
          {I::Echo1Diffusion, 10}, {I::Echo1Hpf, 19}, {I::Echo1Lpf, 44}, {I::PresetEdit, 1}},
         0x204},
        {"pad reverb type", {}, {I::SoundpadRevType, 1}, {{I::SoundpadRevTime, 8}, {I::SoundpadRevLpf, 52}, {I::PresetEdit, 0}},
         0x8000},
        {"strip edit marks the preset edited", {}, {I::Mic1HpfFreq, 30}, {{I::PresetEdit, 1}}, 0x84},
    });
}

// Dimmer and mute are released only when the foot switch moves away from the function that drives
// them: leaving 3 clears the dimmer, and leaving the initial selection clears the mute. Moving
// from 1 to 2 leaves both on.
TEST(CsmdModelRules, SystemSwitches)
{
    // Linking copies the monitor selection to the main output at once, and later monitor changes
    // follow. Unlinked, the main output stays at 0.
    runRows({
        {"foot switch leaves dimmer", {{I::SystemFootSwSelect, 3}, {I::SystemDimmerOnf, 1}},
         {I::SystemFootSwSelect, 1}, {{I::SystemDimmerOnf, 0}}, 0x30},
        {"foot switch leaves mute", {{I::SystemMuteMasterOnf, 1}}, {I::SystemFootSwSelect, 2},
         {{I::SystemMuteMasterOnf, 0}}, 0x10},
        {"foot switch between others", {{I::SystemFootSwSelect, 1}, {I::SystemMuteMasterOnf, 1}, {I::SystemDimmerOnf, 1}},
         {I::SystemFootSwSelect, 2}, {{I::SystemMuteMasterOnf, 1}, {I::SystemDimmerOnf, 1}}, 0x10},
        {"mix-out link on", {{I::SystemMonioutSelect, 3}}, {I::SystemMixoutLinkOnf, 1},
         {{I::SystemMainoutSelect, 3}}, 0x20},
        {"monitor out follows while linked", {{I::SystemMixoutLinkOnf, 1}}, {I::SystemMonioutSelect, 4},
         {{I::SystemMainoutSelect, 4}}, 0x20},
        {"monitor out alone", {}, {I::SystemMonioutSelect, 4}, {{I::SystemMainoutSelect, 0}}, 0x20},
    });
}

// Bank Off holds the user's own strip. It is saved when a preset is first switched on, left alone
// when moving from one preset to another, and loaded back when the active preset is switched off.
TEST(CsmdModelRules, PresetSelection)
{
    Mixer m;
    m.set(I::Mic1HpfFreq, 40);
    ASSERT_EQ(m.get(I::PresetEdit), 1);
    m.clearFlags();

    EXPECT_EQ(m.set(I::Preset2Onf, 1), 1u);
    EXPECT_EQ(m.get(I::Mic1HpfFreq_PresetOff), 40) << "the edited strip is saved in bank Off";
    // The active strip is the first 190 bytes of the image, and preset 2 lies at 1034 + 2 * 190 =
    // 1414. Comparing the whole block also catches fields with no check of their own.
    EXPECT_EQ(std::memcmp(&m.image[0], &m.image[1034 + 2 * 190], 190), 0);
    EXPECT_EQ(m.get(I::Echo1DelayTime), 5000);
    EXPECT_EQ(m.get(I::PresetEdit), 0);
    // 0x384 joins 0x4, raised by preset changes, with 0x80, 0x100 and 0x200, the bits that mic 1,
    // voice and effect 1 edits raise in the tables above.
    EXPECT_EQ(m.detail(), 0x384u);
    EXPECT_TRUE(m.dirty(I::Mic1HpfFreq));
    EXPECT_TRUE(m.dirty(I::Mic1CompanderSWidth));
    EXPECT_TRUE(m.dirty(I::PresetEdit));

    EXPECT_EQ(m.set(I::Preset3Onf, 1), 1u);
    EXPECT_EQ(m.get(I::Preset2Onf), 0);
    EXPECT_EQ(m.get(I::VoiceTransHarmTranspose), 700);
    EXPECT_EQ(m.get(I::Mic1HpfFreq_PresetOff), 40) << "switching between presets keeps bank Off";

    EXPECT_EQ(m.set(I::Preset3Onf, 0), 1u);
    EXPECT_EQ(m.get(I::Mic1HpfFreq), 40);
    EXPECT_EQ(m.get(I::VoiceTransHarmTranspose), 0);

    m.clearFlags();
    // With no preset active, choosing preset 0 loads nothing: the strip keeps 40 and only the 0x4
    // bit is raised.
    EXPECT_EQ(m.set(I::Preset0Onf, 1), 1u);
    EXPECT_EQ(m.get(I::Mic1HpfFreq), 40);
    EXPECT_EQ(m.detail(), 0x4u);
}

// Pairing copies mic 1 onto mic 2 even though the switch is written through channel 1 here. It
// also pans the two hard left and right, reloads the effects, turns the amp simulation off and
// clears the preset-edited mark.
TEST(CsmdModelRules, MicPair)
{
    Mixer m;
    m.set(I::Mic1HpfFreq, 40);
    m.set(I::Mic1EqLoGain, 300);
    m.set(I::MicP48V, 1, 1);
    m.set(I::MicLevel, 77, 0);
    m.set(I::SystemMonitor2MicLevel, 12, 0);
    m.set(I::SystemEcho1MuteSafe, 1);
    m.set(I::Echo2Lpf, 40);
    m.set(I::AmpSimOnf, 1);
    m.clearFlags();

    EXPECT_EQ(m.set(I::MicPair, 1, 1), 1u);
    EXPECT_EQ(m.get(I::MicPair, 0), 1);
    EXPECT_EQ(m.get(I::MicPair, 1), 1);
    // The strip data is mirrored in two separate ranges: bytes 0 to 63 onto 190 to 253, and 168 to
    // 189 onto 332 to 353. A layout change has to keep both in step.
    EXPECT_EQ(std::memcmp(&m.image[0], &m.image[190], 64), 0);
    EXPECT_EQ(std::memcmp(&m.image[168], &m.image[332], 22), 0);
    EXPECT_EQ(m.get(I::Mic2HpfFreq), 40);
    EXPECT_EQ(m.get(I::MicPan, 0), -63);
    EXPECT_EQ(m.get(I::MicPan, 1), 63);
    EXPECT_EQ(m.get(I::MicLevel, 1), 77);
    EXPECT_EQ(m.get(I::MicP48V, 1), 1) << "phantom power stays per channel";
    EXPECT_EQ(m.get(I::SystemMonitor2MicLevel, 1), 12);
    EXPECT_EQ(m.get(I::Echo1Level), 103);
    EXPECT_EQ(m.get(I::Echo1DelayTime), 2400);
    EXPECT_EQ(m.get(I::Echo2Lpf), 54);
    EXPECT_EQ(m.get(I::Mic1CompEqLinkOnf), 1);
    EXPECT_EQ(m.get(I::SystemEcho2MuteSafe), 1);
    EXPECT_EQ(m.get(I::AmpSimOnf), 0);
    EXPECT_EQ(m.get(I::PresetEdit), 0);
    EXPECT_EQ(m.detail(), 0x1 | 0x80 | 0x1600 | 0x4 | 0x800 | 0x10 | 0x80000 | 0x100000u);
    EXPECT_TRUE(m.dirty(I::MicLevel, 1));
    EXPECT_TRUE(m.dirty(I::Mic2EqLoGain));
    EXPECT_TRUE(m.dirty(I::Echo2Lpf));
    uint32_t bits = 0;
    m.api.GetChChgAsgn(2, &bits, smdItem(I::SystemMonitor1MicMute), 0);
    // Each bit stands for a channel, so 0x3 flags channels 0 and 1, although the setup never wrote
    // this mute item.
    EXPECT_EQ(bits, 0x3u);

    // While paired, channel-1 strip and effect-1 edits follow onto channel 2 and effect 2.
    m.clearFlags();
    m.set(I::Mic1CompRatio, 5);
    m.set(I::Mic1CompMakeupOnf, 1);
    m.set(I::Mic1CompThreshold, 23);
    EXPECT_EQ(m.get(I::Mic2CompThreshold), 23);
    // The derived gain must reach channel 2 as well: ratio 1.25 and threshold 23 give the same 99
    // as in the make-up table.
    EXPECT_EQ(m.get(I::Mic2CompOutgain), 99);
    m.set(I::Echo1Level, 50);
    EXPECT_EQ(m.get(I::Echo2Level), 50);
    EXPECT_EQ(m.get(I::Echo2RevSendLevel), 50);
    // Following works in both directions, so a channel 2 edit also lands on channel 1.
    m.set(I::Mic2CompEqOnf, 1);
    EXPECT_EQ(m.get(I::Mic1CompEqOnf), 1);

    m.clearFlags();
    // Unpairing through either channel releases both. Pans return to the centre and the link ends,
    // but mic 2 keeps its copied values, as the final check of 40 shows.
    EXPECT_EQ(m.set(I::MicPair, 0, 0), 1u);
    EXPECT_EQ(m.get(I::MicPair, 1), 0);
    EXPECT_EQ(m.get(I::MicPan, 0), 0);
    EXPECT_EQ(m.get(I::MicPan, 1), 0);
    EXPECT_EQ(m.get(I::Mic1CompEqLinkOnf), 0);
    EXPECT_EQ(m.detail(), 0x481u);
    m.set(I::Mic1HpfFreq, 10);
    EXPECT_EQ(m.get(I::Mic2HpfFreq), 40);
}

// A fix runs only if the chunk class covers its group and the version is old enough. Sends are
// reset for 10201 but not 10202, gate and monitor items for 10202 but not 10203. Class 0x2 covers
// effect 1 alone, so it raises just 0x200.
TEST(CsmdModelRules, RecallCompatibilityFixes)
{
    struct Row {
        const char* what;
        uint32_t chunkClass;
        uint32_t version;
        bool gateReset, sends1Reset, sends2Reset, monitorsReset;
        uint32_t detail;
    };
    const Row rows[] = {
        {"effect 1 from 10201", 0x2, 10201, false, true, false, false, 0x200},
        {"effect 1 from 10202", 0x2, 10202, false, false, false, false, 0},
        {"whole scene from 10202", 0x1F, 10202, true, false, false, true, 0x80 | 0x400 | 0x80000 | 0x100000},
        {"whole scene from 10201", 0x1F, 10201, true, true, true, true,
         0x80 | 0x200 | 0x400 | 0x1000 | 0x80000 | 0x100000},
        {"whole scene, current", 0x1F, 10203, false, false, false, false, 0},
        {"no fixes for the class", 0, 10201, false, false, false, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Mixer m;
        m.set(I::Mic1GateOnf, 1);
        m.set(I::Mic2CompanderSRatio, 3);
        m.set(I::Echo1Level, 50);
        // This has to come after the level write, which itself puts 50 into this send. Setting it
        // back to 103 makes level and send differ, so a reset that copies the level is visible.
        m.set(I::Echo1RevSendLevel, 103);
        m.set(I::Echo2DelaySendLevel, 5);
        m.set(I::SystemMonitor1StereoLevel, 10, 2);
        m.set(I::SystemMonitor2SoundpadMute, 1);
        m.clearFlags();
        // Starting both words at 0xFF proves that the call writes them even when there is nothing
        // to fix.
        uint32_t task = 0xFF, detail = 0xFF;
        EXPECT_EQ(m.api.core()->RecallPostProcess(&task, &detail, 0, r.version, r.chunkClass), 0u);
        EXPECT_EQ(detail, r.detail);
        EXPECT_EQ(task, r.detail ? 0x3Eu : 0u);
        EXPECT_EQ(m.get(I::Mic1GateOnf), r.gateReset ? 0 : 1);
        EXPECT_EQ(m.get(I::Mic2CompanderSRatio), r.gateReset ? 9 : 3);
        EXPECT_EQ(m.dirty(I::Mic1GateOnf), r.gateReset);
        EXPECT_EQ(m.get(I::Echo1RevSendLevel), r.sends1Reset ? 50 : 103);
        EXPECT_EQ(m.get(I::Echo2DelaySendLevel), r.sends2Reset ? 103 : 5);
        EXPECT_EQ(m.get(I::SystemMonitor1StereoLevel, 2), r.monitorsReset ? 64 : 10);
        EXPECT_EQ(m.get(I::SystemMonitor2SoundpadMute), r.monitorsReset ? 0 : 1);
        EXPECT_EQ(m.dirty(I::SystemMonitor1StereoLevel, 2), r.monitorsReset);
        uint32_t bits = 0;
        m.api.GetChChgAsgn(2, &bits, smdItem(I::SystemMonitor1StereoLevel), 0);
        // The stereo level was changed on channel 2, so its reset shows up as bit 2, which is 0x4.
        EXPECT_EQ(bits, r.monitorsReset ? 0x4u : 0u);
    }
}

TEST(CsmdModelRules, RulesInsideARecall)
{
    // A recall writes with the recall marker: preset loads and level follows stay out, the
    // reverb presets still apply.
    Mixer m;
    m.clearFlags();
    uint32_t task = 0, detail = 0, v = 1;
    CsmdCore* core = m.api.core();
    EXPECT_EQ(core->SetItemDataForFile(1, 6, 0, &v, smdItem(I::Preset1Onf), 0, 0, &task, &detail), 1u);
    // The preset switch is stored but its bank is not loaded, so the threshold keeps its starting
    // value of 53.
    EXPECT_EQ(m.get(I::Mic1CompThreshold), 53);
    EXPECT_EQ(detail, 0x4u);
    v = 20;
    core->SetItemDataForFile(1, 6, 0, &v, smdItem(I::Echo1Level), 0, 0, &task, &detail);
    // An ordinary level write would put 20 into this send. During a recall the send stays at 103,
    // because the level must not overwrite a send of its own.
    EXPECT_EQ(m.get(I::Echo1RevSendLevel), 103);
    EXPECT_EQ(m.get(I::PresetEdit), 0);
    v = 3;
    core->SetItemDataForFile(1, 6, 0, &v, smdItem(I::Echo1RevType), 0, 0, &task, &detail);
    EXPECT_EQ(m.get(I::Echo1RevTime), 29);
    EXPECT_EQ(detail, 0x204u);
    v = 3;
    EXPECT_EQ(core->SetItemDataForFile(5, 6, 0, &v, smdItem(I::Echo1RevType), 0, 0, &task, &detail), 0u)
        << "an unchanged element ends a recall write at once";
    EXPECT_EQ(m.detail(), 0u) << "recall writes leave raising detail flags to their caller";
}

} // namespace

// The model rules that run inside a write, and the fixes that bring chunks recalled from
// older files in line with the current model. Rules write straight into the image: no
// clipping, no linked channels, no further rules.
#include "mixer/model/CsmdModel.h"

#include <cstring>
#include <initializer_list>

namespace {

using I = SmdItem;

// Bits 1 to 5. The rules report this whole set as their task pattern, while the dirty words they
// touch get item-specific bits, usually cut down by maskOut.
constexpr uint32_t kAllTasks = 0x3E;

// Compressor ratios by ratio index; decimal literals keep the make-up gain exact.
constexpr double kRatio[120] = {
    1.00, 1.05, 1.10, 1.15, 1.20, 1.25, 1.30, 1.35, 1.40, 1.45, 1.50, 1.55, 1.60, 1.65, 1.70,
    1.75, 1.80, 1.85, 1.90, 1.95, 2.00, 2.05, 2.10, 2.15, 2.20, 2.25, 2.30, 2.35, 2.40, 2.45,
    2.50, 2.55, 2.60, 2.65, 2.70, 2.75, 2.80, 2.85, 2.90, 2.95, 3.00, 3.05, 3.10, 3.15, 3.20,
    3.25, 3.30, 3.35, 3.40, 3.45, 3.50, 3.55, 3.60, 3.65, 3.70, 3.75, 3.80, 3.85, 3.90, 3.95,
    4.00, 4.1, 4.2, 4.3, 4.4, 4.5, 4.6, 4.7, 4.8, 4.9, 5.0, 5.2, 5.4, 5.6, 5.8, 6.0, 6.2, 6.4,
    6.6, 6.8, 7.0, 7.5, 8.0, 8.5, 9.0, 9.5, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0, 17.0,
    18.0, 19.0, 20.0, 22.0, 24.0, 26.0, 28.0, 30.0, 32.0, 34.0, 36.0, 38.0, 40.0, 45.0, 50.0,
    55.0, 60.0, 65.0, 70.0, 80.0, 90.0, 100.0, 150.0, 200.0, 300.0, 500.0};

// Notes enabled by each correction scale, bit i = i semitones above the key.
constexpr uint16_t kScalePattern[8] = {0, 0xFFF, 0x001, 0xAB5, 0x5AD, 0x9AD, 0xAAD, 0x295};

// RevTime, InitDelay, HighRatio, Density, Diffusion, Hpf, Lpf by reverb type.
constexpr uint8_t kReverbPreset[5][7] = {
    {25, 16, 8, 4, 10, 0, 54}, {8, 10, 6, 4, 7, 7, 52}, {24, 14, 9, 4, 10, 2, 52},
    {29, 17, 3, 4, 10, 19, 44}, {15, 13, 7, 3, 9, 12, 54}};

constexpr uint32_t kStripBytes = 190;
// Five strip-sized banks follow one another from here: bank 0 at 1034, bank 1 at 1224, up to bank
// 4 at 1794. The live strip is the first 190 bytes of the image. Bank 0 keeps the strip that was
// live before a preset came on; banks 1 to 4 belong to the preset switches.
constexpr uint32_t kBankOff = 1034;

constexpr uint32_t bankOffset(uint32_t k) { return kBankOff + kStripBytes * k; }

// Rules recognise their item by comparing c.item with this pointer, so a call must pass the
// table's own entry and not a copy of it.
const T_SMD_ITEM* it(I item) { return smdItem(item); }
uint16_t no(I item) { return static_cast<uint16_t>(item); }
I itemAt(unsigned int n) { return static_cast<I>(n); }

// Stored make-up gain in tenths of a dB for a threshold value and a ratio index.
uint32_t makeupGain(uint32_t threshold, uint32_t ratio)
{
    // The threshold goes through int32_t so that a negative value held in the unsigned word widens
    // the span instead of becoming a huge positive number. Threshold 53 with ratio index 20 (2.00)
    // gives (1 - 0.5) * 20 = 10.0 dB, stored as 100. Ratio index 0 (1.00) always gives 0.
    const double span = 73.0 - static_cast<double>(static_cast<int32_t>(threshold));
    // Raw bytes may come from a preset copy; keep the table index in range.
    const double g = ratio >= 120 ? span : (1.0 - 1.0 / kRatio[ratio]) * span;
    // Both limits are applied before the cast, because converting a negative double to an unsigned
    // integer is undefined. Threshold 23 at ratio 2.00 gives 25 dB and is held at 180; a threshold
    // above 73 makes the span negative and ends at 0.
    if (g > 18.0) {
        return 180;
    }
    if (g < 0.0) {
        return 0;
    }
    // The cast cuts off the fraction: threshold 66 at ratio 1.60 gives 2.625 dB and is stored as
    // 26.
    return static_cast<uint32_t>(10.0 * g);
}

// Dirty marks of the rules.
struct Mark {
    CsmdModel& m;
    uint32_t maskOut;
    // Leaves out task bit 0x8 as well as the tasks in maskOut; markFully keeps 0x8, and gain takes
    // its bits from the caller instead of the item's TaskPtn.
    void mark(I item, uint16_t ch = 0) { m.orDirty(item, it(item)->TaskPtn & ~(maskOut | 0x8), ch); }
    void markFully(I item, uint16_t ch = 0) { m.orDirty(item, it(item)->TaskPtn & ~maskOut, ch); }
    void gain(I item, uint32_t bits, uint16_t ch = 0) { m.orDirty(item, bits & ~maskOut, ch); }
};

// Assigns instead of ORing, so a rule that calls it twice would keep only the second report.
// SearchRelation hands each rule zeroed words and merges the results; a rule that returns without
// reporting adds nothing.
void report(uint32_t* task, uint32_t* detail, uint32_t t, uint32_t d)
{
    *task = t;
    *detail = d;
}

// The 104 items of the preset strip.
template <typename F> void forEachStripItem(F f)
{
    // The four runs are walked by item number, so an item inserted into the enum inside one of
    // them is marked as part of the strip too.
    for (unsigned int n = no(I::Mic1CompEqOnf); n <= no(I::Echo1Lpf); ++n) f(itemAt(n));
    for (unsigned int n = no(I::VoiceTransHarmCorrectKey); n <= no(I::VoiceTransHarmCorrectB); ++n) f(itemAt(n));
    for (unsigned int n = no(I::Echo1RevSendLevel); n <= no(I::Echo1DlyrevSendLevel); ++n) f(itemAt(n));
    for (unsigned int n = no(I::Mic1GateOnf); n <= no(I::Mic1CompanderSWidth); ++n) f(itemAt(n));
}

// Keeps at most one of presets 1 to 4 on and swaps the live strip to match. Turning one on loads
// its bank, and turning it off brings back bank 0. Nothing here copies the live strip into banks 1
// to 4, so edits made while a preset is on are lost at the next switch. A recall never swaps
// strips.
uint32_t rulePreset(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    if (c.recall || c.item == it(I::Preset0Onf) || c.newValue == c.oldValue) {
        return 0;
    }
    // The subtraction is unsigned, so an item numbered below Preset0Onf wraps to a large k and is
    // rejected by the same test as one above preset 4.
    const uint32_t k = c.item->ItemNo - no(I::Preset0Onf);
    if (k < 1 || k > 4) {
        return 0;
    }
    Mark mk{m, c.maskOut};
    uint8_t* img = m.image();
    if (c.oldValue == 0 && c.newValue == 1) {
        bool anyOn = false;
        for (uint32_t j = 1; j <= 4; ++j) {
            const I sw = itemAt(no(I::Preset0Onf) + j);
            // The switch being turned on is left out of the search; otherwise its own stored 1
            // could be taken for another active preset and bank 0 would not be saved.
            if (j != k && m.readValue(sw) == 1) {
                anyOn = true;
                m.writeValue(sw, 0);
                mk.markFully(sw);
            }
        }
        // Bank 0 is saved only when no other preset was on. Going from preset 1 to preset 3, the
        // live strip holds preset 1's data, and saving it would destroy the user's own strip. The
        // save must also come before the load below, which overwrites the live strip.
        if (!anyOn) {
            std::memmove(img + bankOffset(0), img, kStripBytes);
        }
        std::memmove(img, img + bankOffset(k), kStripBytes);
    } else if (c.oldValue != 0 && c.newValue == 0) {
        std::memmove(img, img + bankOffset(0), kStripBytes);
    } else {
        return 0;
    }
    // These marks take the item's full TaskPtn and ignore maskOut: the copy replaced the whole
    // strip, so tasks masked out for the switch itself are still told about the strip items.
    forEachStripItem([&](I item) { m.orDirty(item, it(item)->TaskPtn); });
    // The strip now equals what was loaded, so the flag that rulePresetEdit raises on an edit is
    // lowered again.
    m.writeValue(I::PresetEdit, 0);
    mk.markFully(I::PresetEdit);
    report(task, detail, kAllTasks, 0x384);
    return 0;
}

// Bands of the multiband compressor: attack, threshold, ratio, gain, bypass.
constexpr I kBandAttack[3] = {I::MulticompLowAttack, I::MulticompMidAttack, I::MulticompHighAttack};
constexpr uint32_t kBandAttackValue[3] = {17, 19, 9};

// Only writes the values; the callers mark the items dirty. Each band is addressed as five
// consecutive item numbers starting at its attack item, so that order in the enum must hold.
void setBands(CsmdModel& m, uint32_t threshold, uint32_t ratio, uint32_t gain)
{
    for (unsigned int b = 0; b < 3; ++b) {
        const unsigned int a = no(kBandAttack[b]);
        m.writeValue(itemAt(a), kBandAttackValue[b]);
        m.writeValue(itemAt(a + 1), threshold);
        m.writeValue(itemAt(a + 2), ratio);
        m.writeValue(itemAt(a + 3), gain);
        m.writeValue(itemAt(a + 4), 0);
    }
    m.writeValue(I::MulticompXoverlm, 36);
    m.writeValue(I::MulticompXovermh, 93);
    m.writeValue(I::MulticompRelease, 7);
}

// One level drives all three bands, but only while the one-knob switch is on; with it off the band
// settings are left as they are.
uint32_t ruleOneKnobLevel(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    if (c.newValue == c.oldValue || m.readValue(I::Multicomp1KnobOnf) == 0) {
        return 0;
    }
    const uint32_t l = c.newValue;
    // The ratio index is level / 8 rounded up. Multiplying by 43691 and shifting by 21 divides by
    // 48, so the gain is (15 * level + 1800) / 48. Level 40 gives threshold 81, ratio index 5 and
    // gain 50; level 0 gives 121, 0 and 37, the same values ruleOneKnobSwitch sets. The product
    // fits 32 bits up to level 6433.
    setBands(m, 121 - l, (l + 7) >> 3, ((15 * l + 1800) * 43691) >> 21);
    Mark mk{m, c.maskOut};
    for (unsigned int n = no(I::MulticompLowAttack); n <= no(I::MulticompRelease); ++n) mk.mark(itemAt(n));
    report(task, detail, kAllTasks, 0x10000);
    return 0;
}

// Acts on the setting being left, not the new one: leaving 3 releases the dimmer and leaving 0
// releases the master mute, so neither stays on once the switch no longer has that setting. Other
// old values change nothing and report nothing.
uint32_t ruleFootSwitch(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    if (c.newValue == c.oldValue) {
        return 0;
    }
    Mark mk{m, c.maskOut};
    if (c.oldValue == 3) {
        m.writeValue(I::SystemDimmerOnf, 0);
        mk.mark(I::SystemDimmerOnf);
        report(task, detail, kAllTasks, 0x20);
    } else if (c.oldValue == 0) {
        m.writeValue(I::SystemMuteMasterOnf, 0);
        mk.mark(I::SystemMuteMasterOnf);
        report(task, detail, kAllTasks, 0x10);
    }
    return 0;
}

// Keeps the upper crossover at least 12 steps above the lower one by pushing the other one away;
// the value just written is never altered.
uint32_t ruleCrossover(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    if (c.newValue == c.oldValue) {
        return 0;
    }
    const int32_t n = static_cast<int32_t>(c.newValue);
    Mark mk{m, c.maskOut};
    if (c.item == it(I::MulticompXoverlm)) {
        // With the upper one at 93, a lower value up to 80 leaves it alone. Writing 90 moves the
        // upper one to 102. The comparison is signed so that an upper value below 12 does not
        // wrap.
        if (n < static_cast<int32_t>(m.readValue(I::MulticompXovermh)) - 12) {
            return 0;
        }
        m.writeValue(I::MulticompXovermh, static_cast<uint32_t>(n + 12));
        mk.mark(I::MulticompXovermh);
    } else {
        // The mirror case: with the lower one at 36, an upper value of 49 or more changes nothing,
        // and writing 40 moves the lower one to 28.
        if (n > static_cast<int32_t>(m.readValue(I::MulticompXoverlm)) + 12) {
            return 0;
        }
        m.writeValue(I::MulticompXoverlm, static_cast<uint32_t>(n - 12));
        mk.mark(I::MulticompXoverlm);
    }
    report(task, detail, kAllTasks, 0x10000);
    return 0;
}

struct MakeupItems {
    I threshold, ratio, makeupOnf, outgain;
    uint32_t detail;
};
constexpr MakeupItems kMakeup1{I::Mic1CompThreshold, I::Mic1CompRatio, I::Mic1CompMakeupOnf,
                               I::Mic1CompOutgain, 0x80};
constexpr MakeupItems kMakeup2{I::Mic2CompThreshold, I::Mic2CompRatio, I::Mic2CompMakeupOnf,
                               I::Mic2CompOutgain, 0x400};

// Recomputes the output gain of one strip from its threshold and ratio while automatic make-up is
// on. Turning make-up on computes it at once; turning it off leaves the last gain in place.
uint32_t makeupRule(const MakeupItems& s, CsmdModel& m, const SmdRuleCall& c, uint32_t* task,
                    uint32_t* detail)
{
    if (c.newValue == c.oldValue) {
        return 0;
    }
    uint32_t t = m.readValue(s.threshold);
    uint32_t r = m.readValue(s.ratio);
    if (c.item == it(s.makeupOnf)) {
        if (c.newValue == 0) {
            return 0;
        }
    } else {
        // The value being written replaces the stored reading of its own item, so the result does
        // not depend on whether the image already holds it. An item that is neither the switch nor
        // the threshold is taken to be the ratio.
        if (m.readValue(s.makeupOnf) == 0) {
            return 0;
        }
        (c.item == it(s.threshold) ? t : r) = c.newValue;
    }
    m.writeValue(s.outgain, makeupGain(t, r));
    Mark{m, c.maskOut}.mark(s.outgain);
    report(task, detail, kAllTasks, s.detail);
    return 0;
}

// The rule tables hold plain function pointers, which cannot carry the item set, so each strip
// gets its own small wrapper.
uint32_t ruleMakeup1(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    return makeupRule(kMakeup1, m, c, task, detail);
}

uint32_t ruleMakeup2(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    return makeupRule(kMakeup2, m, c, task, detail);
}

// Works in both directions: a new key or scale rewrites the twelve note switches, and a note
// changed by hand drops the scale to 0.
uint32_t ruleCorrectionScale(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    if (c.newValue == c.oldValue) {
        return 0;
    }
    const bool isKey = c.item == it(I::VoiceTransHarmCorrectKey);
    const bool isScale = c.item == it(I::VoiceTransHarmCorrectScale);
    uint32_t key = isKey ? c.newValue : m.readValue(I::VoiceTransHarmCorrectKey);
    uint32_t scale = isScale ? c.newValue : m.readValue(I::VoiceTransHarmCorrectScale);
    // Scale 0 has no note pattern to apply, and for a note edit there is then nothing left to
    // reset. The upper limit keeps the index inside kScalePattern.
    if (scale == 0 || scale > 7) {
        return 0;
    }
    Mark mk{m, c.maskOut};
    if (isKey || isScale) {
        for (uint32_t i = 0; i < 12; ++i) {
            // Pattern bits count from the key while the note items count from C, so the position
            // is rotated and wraps at 12. Key 2 with scale 3 (0xAB5, bits 0, 2, 4, 5, 7, 9, 11)
            // turns on D, E, F sharp, G, A, B and C sharp, and the other five notes are written 0.
            const I note = itemAt(no(I::VoiceTransHarmCorrectC) + (key + i) % 12);
            m.writeValue(note, (kScalePattern[scale] >> i) & 1u);
            mk.mark(note);
        }
    } else {
        // A hand-set note no longer fits a named scale. The key is kept, so choosing a scale again
        // starts from the same key.
        m.writeValue(I::VoiceTransHarmCorrectScale, 0);
        mk.mark(I::VoiceTransHarmCorrectScale);
    }
    report(task, detail, kAllTasks, 0x100);
    return 0;
}

// Raises the edited flag once; later edits find it set and skip the write and the mark but still
// report detail 0x4. A recall loads values without counting as an edit.
uint32_t rulePresetEdit(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    if (c.newValue == c.oldValue || c.recall) {
        return 0;
    }
    if (m.readValue(I::PresetEdit) == 0) {
        m.writeValue(I::PresetEdit, 1);
        Mark{m, c.maskOut}.gain(I::PresetEdit, 0x3C);
    }
    report(task, detail, kAllTasks, 0x4);
    return 0;
}

uint32_t ruleMixoutLink(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    if (c.newValue == c.oldValue) {
        return 0;
    }
    // For the link switch itself the new value decides, for other items the stored switch does.
    // Turning the link on therefore copies at once, and turning it off leaves the main output
    // where it was.
    if (c.item == it(I::SystemMixoutLinkOnf) ? c.newValue == 0
                                              : m.readValue(I::SystemMixoutLinkOnf) == 0) {
        return 0;
    }
    // The source is read from the image and not from c.newValue, so when the monitor select is the
    // item that changed, its new value must already be stored when this rule runs.
    m.writeValue(I::SystemMainoutSelect, m.readValue(I::SystemMonioutSelect));
    Mark{m, c.maskOut}.gain(I::SystemMainoutSelect, 0x36);
    report(task, detail, kAllTasks, 0x20);
    return 0;
}

uint32_t fps(uint32_t rate) { return rate == 0 ? 30 : (rate == 1 ? 60 : 120); }

// Keeps the delay consistent as a time and as a frame count. Writing the frames sets the time,
// while writing the time or the rate recomputes the frames, so a rate change keeps the time. At
// rate 0 (30 per second), 45 frames give time 750; changing to rate 1 then gives 90 frames. The
// integer divisions cut off fractions.
uint32_t ruleOutputDelay(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    if (c.newValue == c.oldValue || c.recall) {
        return 0;
    }
    Mark mk{m, c.maskOut};
    if (c.item == it(I::OutputDelayFrame)) {
        const uint32_t f = fps(m.readValue(I::OutputDelayFrameRate));
        // The frame limit grows with the rate, 3000 at 30 and 12000 at 120, because each stands
        // for the same time, 50000. The frame item is marked here because its stored value now
        // differs from the one the caller wrote.
        if (c.newValue > 100 * f) {
            m.writeValue(I::OutputDelayFrame, 100 * f);
            mk.mark(I::OutputDelayFrame);
            m.writeValue(I::OutputDelayTime, 50000);
        } else {
            m.writeValue(I::OutputDelayTime, (c.newValue * 1000 / f) >> 1);
        }
        mk.mark(I::OutputDelayTime);
    } else if (c.item == it(I::OutputDelayFrameRate)) {
        m.writeValue(I::OutputDelayFrame, 2 * m.readValue(I::OutputDelayTime) * fps(c.newValue) / 1000);
        mk.mark(I::OutputDelayFrame);
    } else {
        m.writeValue(I::OutputDelayFrame, 2 * c.newValue * fps(m.readValue(I::OutputDelayFrameRate)) / 1000);
        mk.mark(I::OutputDelayFrame);
    }
    report(task, detail, kAllTasks, 0x40000);
    return 0;
}

struct EffectItems {
    I level, type, revSend, delaySend, dlyrevSend;
    uint32_t detail;
};
constexpr EffectItems kEffect1{I::Echo1Level, I::Echo1EffectType, I::Echo1RevSendLevel,
                               I::Echo1DelaySendLevel, I::Echo1DlyrevSendLevel, 0x200};
constexpr EffectItems kEffect2{I::Echo2Level, I::Echo2EffectType, I::Echo2RevSendLevel,
                               I::Echo2DelaySendLevel, I::Echo2DlyrevSendLevel, 0x1000};

// Any type other than 0 and 1 selects the combined send, so an unexpected type still yields an
// existing item.
I sendOf(const EffectItems& e, uint32_t type)
{
    return type == 0 ? e.revSend : (type == 1 ? e.delaySend : e.dlyrevSend);
}

// Keeps an effect's level and the send level of its current type equal.
void followSend(const EffectItems& e, CsmdModel& m, Mark& mk, bool levelChanged, uint32_t value)
{
    // A new level goes to the send of the stored type. Otherwise value is the new type, and the
    // level is loaded from that type's send. Level 90 under type 1 sets the delay send to 90;
    // changing to type 0 then brings back the level last kept for the reverb send.
    if (levelChanged) {
        const I send = sendOf(e, m.readValue(e.type));
        m.writeValue(send, value);
        mk.mark(send);
    } else {
        m.writeValue(e.level, m.readValue(sendOf(e, value)));
        mk.mark(e.level);
    }
}

uint32_t sendRule(const EffectItems& e, CsmdModel& m, const SmdRuleCall& c, uint32_t* task,
                  uint32_t* detail)
{
    if (c.newValue == c.oldValue || c.recall) {
        return 0;
    }
    Mark mk{m, c.maskOut};
    followSend(e, m, mk, c.item == it(e.level), c.newValue);
    report(task, detail, kAllTasks, e.detail);
    return 0;
}

uint32_t ruleSend1(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    return sendRule(kEffect1, m, c, task, detail);
}

uint32_t ruleSend2(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    return sendRule(kEffect2, m, c, task, detail);
}

// Channel-1 strip items copied onto channel 2 while the mics are paired: all but the link
// switch (the EQ name carries no rule).
bool pairCopiesStripItem(I item)
{
    return item != I::Mic1CompEqLinkOnf && item != I::Mic1EqName;
}

// Channel-2 counterpart of a channel-1 strip item, by name.
I mic2Of(I item)
{
    // Both runs are shifted by a fixed distance, so the channel-2 items must keep the same order
    // as their channel-1 counterparts. An item outside the runs that is not the make-up switch
    // ends up at the channel-2 link switch, which is why callers filter with pairCopiesStripItem
    // first.
    const unsigned int n = no(item);
    if (n >= no(I::Mic1CompEqOnf) && n <= no(I::Mic1EqLoQual)) return itemAt(n + (no(I::Mic2CompEqOnf) - no(I::Mic1CompEqOnf)));
    if (n >= no(I::Mic1GateOnf) && n <= no(I::Mic1CompanderSWidth)) return itemAt(n + (no(I::Mic2GateOnf) - no(I::Mic1GateOnf)));
    if (item == I::Mic1CompMakeupOnf) return I::Mic2CompMakeupOnf;
    return I::Mic2CompEqLinkOnf;
}

// Effect-2 counterpart of an effect-1 item.
I echo2Of(I item)
{
    // An item outside the first run is taken to be one of the send levels; there is no check for
    // others.
    const unsigned int n = no(item);
    if (n >= no(I::Echo1Onf) && n <= no(I::Echo1Lpf)) return itemAt(n + (no(I::Echo2Onf) - no(I::Echo1Onf)));
    return itemAt(n + (no(I::Echo2RevSendLevel) - no(I::Echo1RevSendLevel)));
}

// While the mics are paired, mirrors a change to the partner side, chosen by the item's detail
// bit. Strip 1 and effect 1 are copied item by item to side 2. In the other direction only the on
// switches of strip 2 and effect 2 travel back.
uint32_t rulePairLink(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    if (c.newValue == c.oldValue || m.readValue(I::MicPair, 0) != 1) {
        return 0;
    }
    Mark mk{m, c.maskOut};
    const I item = static_cast<I>(c.item->ItemNo);
    switch (c.item->SubFlgPtn) {
    case 0x80: {
        if (!pairCopiesStripItem(item)) {
            report(task, detail, kAllTasks, 0);
            return 0;
        }
        const I twin = mic2Of(item);
        m.writeValue(twin, c.newValue);
        mk.mark(twin);
        // Writing the twin runs no further rules, so ruleMakeup2 will not see it and channel 2's
        // gain has to be recomputed here. It uses the stored channel-2 threshold and ratio, and so
        // must come after the twin is written.
        const bool gainInput = item == I::Mic1CompThreshold || item == I::Mic1CompRatio;
        if ((gainInput && m.readValue(I::Mic2CompMakeupOnf) == 1) ||
            (item == I::Mic1CompMakeupOnf && c.newValue != 0)) {
            m.writeValue(I::Mic2CompOutgain,
                         makeupGain(m.readValue(I::Mic2CompThreshold), m.readValue(I::Mic2CompRatio)));
            mk.gain(I::Mic2CompOutgain, 0x3E & ~0x8u);
        }
        report(task, detail, kAllTasks, 0x400);
        return 0;
    }
    case 0x200: {
        const I twin = echo2Of(item);
        m.writeValue(twin, c.newValue);
        mk.mark(twin);
        // For the same reason ruleSend2 does not run for the mirrored write, and effect 2's level
        // and send are matched here.
        if (item == I::Echo1Level || item == I::Echo1EffectType) {
            followSend(kEffect2, m, mk, item == I::Echo1Level, c.newValue);
        }
        report(task, detail, kAllTasks, 0x1000);
        return 0;
    }
    case 0x10:
        m.writeValue(I::SystemMic2MuteSafe, m.readValue(I::SystemMic1MuteSafe));
        m.writeValue(I::SystemEcho2MuteSafe, m.readValue(I::SystemEcho1MuteSafe));
        mk.mark(I::SystemMic2MuteSafe);
        mk.mark(I::SystemEcho2MuteSafe);
        report(task, detail, kAllTasks, 0x10);
        return 0;
    case 0x400:
        // Whichever strip-2 item changed, it is the stored on switch that is copied, so for a
        // change of that switch the image must already hold the new value.
        m.writeValue(I::Mic1CompEqOnf, m.readValue(I::Mic2CompEqOnf));
        mk.mark(I::Mic1CompEqOnf);
        report(task, detail, kAllTasks, 0x80);
        return 0;
    case 0x1000:
        m.writeValue(I::Echo1Onf, m.readValue(I::Echo2Onf));
        mk.mark(I::Echo1Onf);
        report(task, detail, kAllTasks, 0x200);
        return 0;
    default:
        report(task, detail, kAllTasks, 0);
        return 0;
    }
}

// Effect-1 values set when the mics are paired (Echo1Onf keeps its value).
constexpr struct {
    I item;
    // Level and all three sends share the value 103, which keeps them equal for whichever type is
    // chosen later. The reverb values are written directly and are not quite reverb preset 0:
    // initial delay is 10 and high ratio 4, against 16 and 8 there.
    uint32_t value;
} kPairEffect[] = {
    {I::Echo1Level, 103}, {I::Echo1EffectType, 0}, {I::Echo1Stereo, 0}, {I::Echo1DelayLevel, 103},
    {I::Echo1RevLevel, 103}, {I::Echo1DelayTime, 2400}, {I::Echo1DelayHighRatio, 8},
    {I::Echo1Feedback, 64}, {I::Echo1RevType, 0}, {I::Echo1RevTime, 25}, {I::Echo1InitDelay, 10},
    {I::Echo1HighRatio, 4}, {I::Echo1Density, 4}, {I::Echo1Diffusion, 10}, {I::Echo1Hpf, 0},
    {I::Echo1Lpf, 54}, {I::Echo1RevSendLevel, 103}, {I::Echo1DelaySendLevel, 103},
    {I::Echo1DlyrevSendLevel, 103}};

constexpr I kMicChannelItems[] = {I::MicMute, I::MicLevel, I::MicPan, I::MicPair};
constexpr I kMonitorMicItems[] = {I::SystemMonitor1MicMute, I::SystemMonitor1MicLevel,
                                  I::SystemMonitor1MicSendPoint, I::SystemMonitor2MicMute,
                                  I::SystemMonitor2MicLevel, I::SystemMonitor2MicSendPoint};

// Pairing resets effect 1, copies side 1 over side 2, spreads the pans and switches off preset,
// voice and amp features. Unpairing only clears the pair and EQ link switches and centres both
// pans; the copied settings stay on channel 2.
uint32_t ruleMicPair(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    if (c.newValue == c.oldValue) {
        return 0;
    }
    Mark mk{m, c.maskOut};
    // These items live in channel arrays, so besides the dirty word each channel's bit in the
    // change bitmap must be set, or a reader of the bitmap would miss the change.
    auto markChannels = [&](I item) {
        for (uint16_t ch = 0; ch < 2; ++ch) {
            mk.mark(item, ch);
            m.setChChgBit(it(item)->StrAryId, ch);
        }
    };
    if (c.newValue == 0) {
        for (uint16_t ch = 0; ch < 2; ++ch) {
            m.writeValue(I::MicPair, 0, ch);
            m.writeValue(I::MicPan, 0, ch);
        }
        markChannels(I::MicPair);
        markChannels(I::MicPan);
        for (I link : {I::Mic1CompEqLinkOnf, I::Mic2CompEqLinkOnf}) {
            m.writeValue(link, 0);
            mk.mark(link);
        }
        report(task, detail, kAllTasks, 0x481);
        return 0;
    }

    uint8_t* img = m.image();
    // Both channels are written explicitly because rules do not follow linked channels.
    m.writeValue(I::MicPair, 1, 0);
    m.writeValue(I::MicPair, 1, 1);
    m.writeValue(I::Mic1CompEqLinkOnf, 1);
    mk.mark(I::Mic1CompEqLinkOnf);
    // Must come before the block copies below, which carry these effect-1 values over to effect 2.
    for (const auto& p : kPairEffect) {
        m.writeValue(p.item, p.value);
    }
    // Mic channel 0 over channel 1, but channel 1 keeps its phantom power.
    const uint32_t p48 = m.readValue(I::MicP48V, 1);
    std::memmove(img + m.itemOffset(it(I::MicP48V), 1), img + m.itemOffset(it(I::MicP48V), 0), 6);
    m.writeValue(I::MicP48V, p48, 1);
    std::memmove(img + 190, img + 0, 64);    // channel-1 strip over channel-2 strip
    std::memmove(img + 332, img + 168, 22);  // effect 1 over effect 2
    for (I send : kMonitorMicItems) {
        m.writeValue(send, m.readValue(send, 0), 1);
    }
    // Written after the channel copy so that the two channels end up with opposite pans instead of
    // equal ones. writeValue does not clip and stores in the item's size, which is how -63 passes
    // through the unsigned parameter.
    m.writeValue(I::MicPan, static_cast<uint32_t>(-63), 0);
    m.writeValue(I::MicPan, 63, 1);

    // Strip 1, effect 1, strip 2 and effect 2 are reported in any case; the bits added below
    // depend on what really changed, apart from those of the mic and monitor items.
    uint32_t d = 0x80 | 0x1600;
    for (unsigned int k = 1; k <= 4; ++k) {
        const I sw = itemAt(no(I::Preset0Onf) + k);
        if (m.readValue(sw) == 1) {
            // Writing the switch directly does not run rulePreset, so bank 0 is not copied back
            // over the strip that was just paired.
            m.writeValue(sw, 0);
            mk.mark(sw);
            d |= 0x4;
        }
    }
    const struct {
        I item;
        uint32_t detail;
    } offs[] = {{I::PresetEdit, 0x4}, {I::VoiceTransOnf, 0x100}, {I::AmpSimOnf, 0x800}};
    // Only features that were on are switched off and reported, so their tasks are not woken for
    // nothing.
    for (const auto& o : offs) {
        if (m.readValue(o.item) != 0) {
            m.writeValue(o.item, 0);
            mk.mark(o.item);
            d |= o.detail;
        }
    }
    const struct {
        I to, from;
    } safes[] = {{I::SystemMic2MuteSafe, I::SystemMic1MuteSafe},
                 {I::SystemEcho2MuteSafe, I::SystemEcho1MuteSafe}};
    for (const auto& s : safes) {
        if (m.readValue(s.to) != m.readValue(s.from)) {
            m.writeValue(s.to, m.readValue(s.from));
            mk.mark(s.to);
            d |= 0x10;
        }
    }
    for (I item : kMicChannelItems) {
        markChannels(item);
        d |= it(item)->SubFlgPtn;
    }
    for (I item : kMonitorMicItems) {
        markChannels(item);
        d |= it(item)->SubFlgPtn;
    }
    // Every channel-2 strip item but the EQ name and the link switch, and both effects.
    for (unsigned int n = no(I::Mic2CompEqOnf); n <= no(I::Mic2EqLoQual); ++n) {
        if (itemAt(n) != I::Mic2EqName) mk.mark(itemAt(n));
    }
    mk.mark(I::Mic2CompMakeupOnf);
    for (unsigned int n = no(I::Mic2GateOnf); n <= no(I::Mic2CompanderSWidth); ++n) mk.mark(itemAt(n));
    for (unsigned int n = no(I::Echo1Onf); n <= no(I::Echo1Lpf); ++n) mk.mark(itemAt(n));
    for (unsigned int n = no(I::Echo2Onf); n <= no(I::Echo2Lpf); ++n) mk.mark(itemAt(n));
    for (unsigned int n = no(I::Echo1RevSendLevel); n <= no(I::Echo1DlyrevSendLevel); ++n) mk.mark(itemAt(n));
    for (unsigned int n = no(I::Echo2RevSendLevel); n <= no(I::Echo2DlyrevSendLevel); ++n) mk.mark(itemAt(n));
    report(task, detail, kAllTasks, d);
    return 0;
}

uint32_t ruleOneKnobSwitch(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    if (c.newValue == c.oldValue || c.newValue == 0) {
        return 0;
    }
    m.writeValue(I::Multicomp1KnobLevel, 0);
    // The band values of level 0 from ruleOneKnobLevel, written here because setting the level
    // above triggers no rule. Turning the switch off returns early and leaves the bands where the
    // knob put them.
    setBands(m, 121, 0, 37);
    Mark mk{m, c.maskOut};
    for (unsigned int n = no(I::Multicomp1KnobLevel); n <= no(I::MulticompRelease); ++n) mk.mark(itemAt(n));
    report(task, detail, kAllTasks, 0x10000);
    return 0;
}

uint32_t ruleReverbType(CsmdModel& m, const SmdRuleCall& c, uint32_t* task, uint32_t* detail)
{
    if (c.newValue == c.oldValue) {
        return 0;
    }
    Mark mk{m, c.maskOut};
    for (unsigned int i = 0; i < 7; ++i) {
        // The seven items right after the type item must be in the column order of kReverbPreset,
        // for both effects and the sound pad. A type above 4 has no row: the values stay, but the
        // items are still marked.
        const I target = itemAt(c.item->ItemNo + 1 + i);
        if (c.newValue <= 4) {
            m.writeValue(target, kReverbPreset[c.newValue][i]);
        }
        mk.gain(target, 0x36);
    }
    uint32_t d = 0x8000;
    // Effect 1 is part of the preset strip, so its new reverb values count as an edit of the
    // preset. They are written without running rulePresetEdit, hence the flag is raised here.
    if (c.item == it(I::Echo1RevType)) {
        if (m.readValue(I::PresetEdit) == 0) {
            m.writeValue(I::PresetEdit, 1);
            mk.gain(I::PresetEdit, 0x3C);
        }
        d = 0x204;
    } else if (c.item == it(I::Echo2RevType)) {
        d = 0x1000;
    }
    report(task, detail, kAllTasks, d);
    return 0;
}

// Rules run in table order, not bit order: 0x200 stands last so that pair mirroring follows the
// item's own rules. The zero bit ends the walk in SearchRelation. With it the table has 14
// entries, the size of m_flagRules, so a new rule needs that array enlarged too.
constexpr CsmdModel::FlagRule kFlagRules[] = {
    {0x1, rulePreset},         {0x2, ruleOneKnobLevel}, {0x4, ruleFootSwitch},
    {0x8, ruleCrossover},      {0x10, ruleMakeup1},     {0x20, ruleMakeup2},
    {0x40, ruleCorrectionScale}, {0x80, rulePresetEdit}, {0x100, ruleMixoutLink},
    {0x400, ruleOutputDelay},  {0x800, ruleSend1},      {0x1000, ruleSend2},
    {0x200, rulePairLink},     {0, nullptr}};

// Used for pattern 0xFFFFFFFF and ended by the null item; m_itemRules is sized for these 6
// entries. The three reverb types share one handler, which tells them apart by c.item.
const CsmdModel::ItemRule kItemRules[] = {
    {smdItem(I::MicPair), ruleMicPair},       {smdItem(I::Multicomp1KnobOnf), ruleOneKnobSwitch},
    {smdItem(I::Echo1RevType), ruleReverbType}, {smdItem(I::Echo2RevType), ruleReverbType},
    {smdItem(I::SoundpadRevType), ruleReverbType}, {nullptr, nullptr}};

// ---- compatibility fixes ----------------------------------------------------------------

struct GateFix {
    I first, last;   // the gate and compander items of one strip
    uint32_t detail;
};

// Puts every gate and compander item of a strip back to its default.
void gateFix(CsmdModel& m, const GateFix& f, uint32_t maskOut, uint32_t* task, uint32_t* detail)
{
    for (unsigned int n = no(f.first); n <= no(f.last); ++n) {
        const T_SMD_ITEM* item = it(itemAt(n));
        const uint32_t def = static_cast<uint32_t>(item->Default);
        // Writing only what differs means a strip already at its defaults gets no dirty marks and
        // reports nothing.
        if (m.readValue(item) != def) {
            m.writeValue(item, def);
            m.orDirty(item, kAllTasks & ~maskOut);
            *task |= kAllTasks;
            *detail |= item->SubFlgPtn;
        }
    }
}

// Makes every send level of an effect equal to its level.
void sendFix(CsmdModel& m, const EffectItems& e, uint32_t maskOut, uint32_t* task, uint32_t* detail)
{
    // The level is the reference and the effect type is not consulted: with all three sends equal
    // to it, followSend's rule holds for any type.
    const uint32_t level = m.readValue(e.level);
    for (I send : {e.revSend, e.delaySend, e.dlyrevSend}) {
        if (m.readValue(send) != level) {
            m.writeValue(send, level);
            m.orDirty(send, kAllTasks & ~maskOut);
            *task |= kAllTasks;
            *detail |= e.detail;
        }
    }
}

// Puts both monitor mixes back to their defaults.
void monitorFix(CsmdModel& m, uint32_t maskOut, uint32_t* task, uint32_t* detail)
{
    const struct {
        I first;        // mute, level and send point of the mic sends; stereo sends follow
        I padMute;      // sound-pad mute, level follows
        uint32_t detail;
    } mixes[] = {{I::SystemMonitor1MicMute, I::SystemMonitor1SoundpadMute, 0x80000},
                 {I::SystemMonitor2MicMute, I::SystemMonitor2SoundpadMute, 0x100000}};
    // Returns whether the value changed, so the caller sets the channel-change bit only for
    // channels that were really rewritten.
    auto fix = [&](const T_SMD_ITEM* item, uint16_t ch, uint32_t d) {
        const uint32_t def = static_cast<uint32_t>(item->Default);
        if (m.readValue(item, ch) == def) {
            return false;
        }
        m.writeValue(item, def, ch);
        m.orDirty(item, kAllTasks & ~maskOut, ch);
        *task |= kAllTasks;
        *detail |= d;
        return true;
    };
    for (const auto& mix : mixes) {
        // Six consecutive items per mix: three for the mics, then three for the stereo channels.
        // Each is walked over its own array's channel count; the sound-pad items below are handled
        // as single values without a change bitmap.
        for (unsigned int i = 0; i < 6; ++i) {
            const T_SMD_ITEM* item = it(itemAt(no(mix.first) + i));
            for (uint16_t ch = 0; ch < m.channelCount(item); ++ch) {
                if (fix(item, ch, mix.detail)) {
                    m.setChChgBit(item->StrAryId, ch);
                }
            }
        }
        fix(it(mix.padMute), 0, mix.detail);
        fix(it(itemAt(no(mix.padMute) + 1)), 0, mix.detail);
    }
}

} // namespace

const CsmdModel::FlagRule* CsmdModel::flagRuleTable() { return kFlagRules; }
const CsmdModel::ItemRule* CsmdModel::itemRuleTable() { return kItemRules; }

uint32_t CsmdModel::SearchRelation(uint32_t relationPtn, uint16_t check, uint16_t element,
                                   const T_SMD_ITEM* item, uint32_t oldValue, uint32_t newValue,
                                   uint16_t channel, uint32_t* taskOut, uint32_t* detailOut,
                                   uint32_t maskOut, uint32_t recall)
{
    const SmdRuleCall call{check, element, item, oldValue, newValue, channel, maskOut, recall};
    uint32_t result = 0;
    // Each handler starts with zeroed words, and its results are ORed into the caller's, so
    // taskOut and detailOut must be valid and already initialised. A failing rule does not stop
    // the later ones; the first failure is what gets returned.
    auto run = [&](Rule handler) {
        uint32_t t = 0;
        uint32_t d = 0;
        const uint32_t r = handler(*this, call, &t, &d);
        *taskOut |= t;
        *detailOut |= d;
        if (smdFailed(r) && !smdFailed(result)) {
            result = r;
        }
    };
    // Has to be tested first: this value has every bit set and would otherwise match the whole
    // flag table.
    if (relationPtn == 0xFFFFFFFFu) {
        for (const ItemRule* e = m_itemRules; e->item; ++e) {
            if (e->item == item) {
                run(e->handler);
            }
        }
    } else {
        for (const FlagRule* e = m_flagRules; e->bit; ++e) {
            if (relationPtn & e->bit) {
                run(e->handler);
            }
        }
    }
    return result;
}

namespace {

// Which fix each chunk-class bit selects, and the newest list version that still needs it.
enum class Fix { Gate1, Send1, Gate2, Send2, Monitor };
constexpr struct {
    uint32_t classBit;
    uint32_t lastVersion;
    Fix fix;
} kCompatFixes[] = {
    {0x1, 10202, Fix::Gate1},
    {0x2, 10201, Fix::Send1},
    {0x4, 10202, Fix::Gate2},
    {0x8, 10201, Fix::Send2},
    {0x10, 10202, Fix::Monitor},
};

} // namespace

uint32_t CsmdModel::RecallPostProcess(uint32_t* taskOut, uint32_t* detailOut, uint32_t maskOut,
                                      uint32_t version, uint32_t chunkClass)
{
    uint32_t task = 0;
    uint32_t detail = 0;
    for (const auto& f : kCompatFixes) {
        // The version limit is inclusive. With class 0x3, version 10201 gets both the gate and the
        // send fix, 10202 only the gate fix, and 10203 neither.
        if (!(chunkClass & f.classBit) || version > f.lastVersion) {
            continue;
        }
        switch (f.fix) {
        case Fix::Gate1:
            gateFix(*this, {I::Mic1GateOnf, I::Mic1CompanderSWidth, 0x80}, maskOut, &task, &detail);
            break;
        case Fix::Send1:
            sendFix(*this, kEffect1, maskOut, &task, &detail);
            break;
        case Fix::Gate2:
            gateFix(*this, {I::Mic2GateOnf, I::Mic2CompanderSWidth, 0x400}, maskOut, &task, &detail);
            break;
        case Fix::Send2:
            sendFix(*this, kEffect2, maskOut, &task, &detail);
            break;
        case Fix::Monitor:
            monitorFix(*this, maskOut, &task, &detail);
            break;
        }
    }
    // Unlike SearchRelation, this overwrites the caller's words, with 0 when no fix changed
    // anything, and accepts null for either.
    if (taskOut) *taskOut = task;
    if (detailOut) *detailOut = detail;
    return 0;
}

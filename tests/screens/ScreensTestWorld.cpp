/*
 * Builds the mixers the screens are tested on inside the in-process fake backend and hands them to
 * QML. prepareApplication has to run once before an engine exists. installInto then gives each
 * engine its own world and stored models and resets the backend to the virtual mixer alone. The
 * mixers live in the backend singleton, so several worlds act on the same devices, while the write
 * log, the recalled presets and the last opened address belong to one world object. A mixer is
 * filled before it is watched, so its starting values stay out of the log.
 */
#include "ScreensTestWorld.h"
#include "ScreensStoredModels.h"
#include "support/QmlWarnings.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqml.h>
#include <QSettings>
#include <QStandardPaths>

#include "audio/AudioClip.h"
#include "audio/AudioKit.h"
#include "audio/SoundPadIO.h"
#include "audio/WaveWriter.h"
#include "framework/platformutility/PermissionAccessor.h"
#include "framework/platformutility/PlatformPermissionService.h"
#include "framework/quickgadget/QuickGadget.h"
#include "framework/quicktoolkit/QuickToolkit.h"
#include "framework/RQFramework.h"
#include "framework/interfaces/RQParamID.h"
#include "framework/support/FakeBackend.h"


namespace {

// The device id is also spelled out in ScreensWindowRun.cpp, where readBack addresses this mixer,
// so the two literals have to change together.
const QString kVirtual = QStringLiteral("tk46-virtual-device");

// A computer whose user has refused the microphone; counts the offers to open its settings.
class DeniedPermissionService : public PermissionUtility::PlatformPermissionService {
public:
    bool isAudioAuthorized() override { return false; }
    // Asking again is refused as well, so a page cannot turn the answer round by requesting
    // access.
    bool requestAudioAccess() override { return false; }
    void openMicrophoneSettings() override { ++settingsOpened; }
    // Restarted by setMicrophoneAllowed, whichever answer it sets.
    int settingsOpened = 0;
};
// A file-scope object because setMicrophoneAllowed hands out its bare address; it has to stay
// valid for as long as it is installed.
DeniedPermissionService g_deniedPermission;
const QString kMixer = QStringLiteral("tk46-usb-0001");

// Starting value and current value are the same, so a parameter begins at its default.
// indexed(-63, 63, 0) is a pan control standing in the middle.
fake::Parameter indexed(int minimum, int maximum, int current, const QString& unit = QString()) {
    fake::Parameter p;
    p.minimum = minimum;
    p.maximum = maximum;
    p.initial = current;
    p.current = current;
    p.unit = unit;
    return p;
}

void fillMixPages(fake::Device* d);

// Gives one mixer its complete starting state. Some ids are set twice and the later value stands,
// so the order of the steps matters: the voice effect type gets 0 to 3 here and ends with 0 to 4
// from fillMixPages.
void fill(fake::Device* d) {
    auto& p = d->parameters;
    p[RQParamID::MIC1_PAIR] = indexed(0, 1, 0);
    p[RQParamID::MIC1_PAN] = indexed(-63, 63, 0);
    p[RQParamID::MIC2_PAN] = indexed(-63, 63, 0);
    p[RQParamID::MIC1_ECHO_ONF] = indexed(0, 1, 0);
    p[RQParamID::MIC2_ECHO_ONF] = indexed(0, 1, 0);
    p[RQParamID::MIC1_ECHO_LEVEL] = indexed(0, 127, 64);
    p[RQParamID::MIC2_ECHO_LEVEL] = indexed(0, 127, 64);
    for (int id : {RQParamID::MIC1_COMP_EQ_ONF, RQParamID::MIC2_COMP_EQ_ONF, RQParamID::MIC1_GATE_ONF,
                   RQParamID::MIC1_COMP_ONF, RQParamID::MIC2_COMP_ONF, RQParamID::MIC1_EQ_ONF,
                   RQParamID::MIC2_EQ_ONF, RQParamID::MBC_ONF, RQParamID::DUCKER1_ONF,
                   RQParamID::STEREO1_TO_BC_ONF, RQParamID::STEREO2_TO_BC_ONF})
        p[id] = indexed(0, 1, 1);
    for (int id : {RQParamID::MIC2_GATE_ONF, RQParamID::MIC1_HPF_ONF, RQParamID::MIC2_HPF_ONF,
                   RQParamID::MIC1_VT_ONF, RQParamID::GAS_ONF, RQParamID::DUCKER2_ONF,
                   RQParamID::DUCKER3_ONF, RQParamID::STEREO3_TO_BC_ONF, RQParamID::MBC_1KNOB_ONF})
        p[id] = indexed(0, 1, 0);
    p[RQParamID::MIC1_GATE_THRESHOLD] = indexed(0, 72, 40, QStringLiteral("dB"));
    p[RQParamID::MIC2_GATE_THRESHOLD] = indexed(0, 72, 40, QStringLiteral("dB"));
    p[RQParamID::MIC1_GATE_RANGE] = indexed(0, 73, 0);
    p[RQParamID::MIC2_GATE_RANGE] = indexed(0, 73, 0);
    // Past the three known compressor types, as a newer mixer might send.
    p[RQParamID::MIC1_COMP_TYPE] = indexed(0, 4, 0);
    p[RQParamID::MIC2_COMP_TYPE] = indexed(0, 4, 0);
    p[RQParamID::MIC1_VT_VH_TRANS] = indexed(0, 24, 12);
    p[RQParamID::MIC1_VT_VH_FORMANT] = indexed(0, 20, 10);
    p[RQParamID::MBC_1KNOB_LEVEL] = indexed(0, 100, 50);
    p[RQParamID::MONIOUT_SELECT] = indexed(0, 4, 0);
    p[RQParamID::MIC1_VT_EFF_ONF] = indexed(0, 1, 1);
    p[RQParamID::MIC1_VT_EFF_TYPE] = indexed(0, 3, 1);
    // Relies on these ids being consecutive. GAS_HI_LO is narrowed to a two-way switch afterwards
    // in fillMixPages.
    for (int id = RQParamID::GAS_HI_LO; id <= RQParamID::GAS_MASTER; ++id)
        p[id] = indexed(0, 10, 5);
    // Comes after the run above so that its 7 stands, whether or not the id lies inside that run.
    p[RQParamID::GAS_OUTPUT] = indexed(0, 10, 7);
    // Each pad property is a block of six consecutive ids, so base + i addresses pad i + 1. With i
    // = 2, the third pad gets colour 2 and the name "Pad 3".
    for (int i = 0; i < 6; ++i) {
        p[RQParamID::SNDPD1_COLOR + i] = indexed(0, 5, i);
        fake::Parameter name;
        name.isString = true;
        name.text = QStringLiteral("Pad %1").arg(i + 1);
        p[RQParamID::SNDPD1_NAME_STR + i] = name;
        p[RQParamID::SNDPD1_HOLD + i] = indexed(0, 1, 0);
        p[RQParamID::SNDPD1_PLAY_MODE + i] = indexed(0, 1, 0);
        p[RQParamID::SNDPD1_REVSND_ONF + i] = indexed(0, 1, 0);
        p[RQParamID::SNDPD1_LEVEL + i] = indexed(0, 127, 100, QStringLiteral("dB"));
        p[RQParamID::SNDPD1_REVSND_LVL + i] = indexed(0, 127, 0, QStringLiteral("dB"));
        p[RQParamID::SNDPD1_START_ADRS + i] = indexed(0, 0xFFFFFF, 0);
        p[RQParamID::SNDPD1_END_ADRS + i] = indexed(0, 0xFFFFFF, 0);
    }
    // The sound-pad state: the state code in the low byte, the pad field above it.
    p[RQParamID::SNDPD_STATE] = indexed(0, 0xFFFF, 1);
    p[RQParamID::SNDPD_REV_ON] = indexed(0, 1, 1);
    p[RQParamID::SNDPD_REV_TYPE] = indexed(0, 4, 0);
    // The type lies among these ids but is a choice of five, set just above; without the exception
    // it would become a 0 to 100 slider.
    for (int id = RQParamID::SNDPD_REV_LEVEL; id <= RQParamID::SNDPD_REV_LPF; ++id)
        if (id != RQParamID::SNDPD_REV_TYPE)
            p[id] = indexed(0, 100, 50);
    // The channel pages' parameters, in their units (index = value), so that the graphs draw
    // inside their frames; the filter shapes and the knee are the mixer's choice lists.
    for (int ch = 0; ch < 2; ++ch) {
        // Picks the id by name for each channel instead of adding an offset, so this loop does not
        // depend on both channels having their ids in the same order.
        auto id = [ch](RQParamID::ID mic1, RQParamID::ID mic2) { return ch == 0 ? mic1 : mic2; };
        for (int sliderID : {id(RQParamID::MIC1_GATE_ATTACK, RQParamID::MIC2_GATE_ATTACK),
                             id(RQParamID::MIC1_GATE_HOLD, RQParamID::MIC2_GATE_HOLD),
                             id(RQParamID::MIC1_GATE_DECAY, RQParamID::MIC2_GATE_DECAY),
                             id(RQParamID::MIC1_COMP_ATTACK, RQParamID::MIC2_COMP_ATTACK),
                             id(RQParamID::MIC1_COMP_RELEASE, RQParamID::MIC2_COMP_RELEASE)})
            p[sliderID] = indexed(0, 100, 50, QStringLiteral("ms"));
        // With index = value, the index -24 stands for a threshold of -24 dB.
        p[id(RQParamID::MIC1_COMP_THRESHOLD, RQParamID::MIC2_COMP_THRESHOLD)] = indexed(-54, 0, -24, QStringLiteral("dB"));
        p[id(RQParamID::MIC1_COMP_RATIO, RQParamID::MIC2_COMP_RATIO)] = indexed(1, 20, 4);
        p[id(RQParamID::MIC1_COMP_OUTGAIN, RQParamID::MIC2_COMP_OUTGAIN)] = indexed(0, 18, 6, QStringLiteral("dB"));
        for (int gainID : {id(RQParamID::MIC1_EQ_L_GAIN, RQParamID::MIC2_EQ_L_GAIN),
                           id(RQParamID::MIC1_EQ_ML_GAIN, RQParamID::MIC2_EQ_ML_GAIN),
                           id(RQParamID::MIC1_EQ_MH_GAIN, RQParamID::MIC2_EQ_MH_GAIN),
                           id(RQParamID::MIC1_EQ_H_GAIN, RQParamID::MIC2_EQ_H_GAIN)})
            p[gainID] = indexed(-18, 18, 0, QStringLiteral("dB"));
        for (int qID : {id(RQParamID::MIC1_EQ_L_Q, RQParamID::MIC2_EQ_L_Q), id(RQParamID::MIC1_EQ_ML_Q, RQParamID::MIC2_EQ_ML_Q),
                        id(RQParamID::MIC1_EQ_MH_Q, RQParamID::MIC2_EQ_MH_Q), id(RQParamID::MIC1_EQ_H_Q, RQParamID::MIC2_EQ_H_Q)})
            p[qID] = indexed(1, 16, 2);
        // The four bands start in rising order at 120, 500, 2500 and 8000 Hz, each with the 0 dB
        // gain set above.
        p[id(RQParamID::MIC1_EQ_L_FREQ, RQParamID::MIC2_EQ_L_FREQ)] = indexed(20, 20000, 120, QStringLiteral("Hz"));
        p[id(RQParamID::MIC1_EQ_ML_FREQ, RQParamID::MIC2_EQ_ML_FREQ)] = indexed(20, 20000, 500, QStringLiteral("Hz"));
        p[id(RQParamID::MIC1_EQ_MH_FREQ, RQParamID::MIC2_EQ_MH_FREQ)] = indexed(20, 20000, 2500, QStringLiteral("Hz"));
        p[id(RQParamID::MIC1_EQ_H_FREQ, RQParamID::MIC2_EQ_H_FREQ)] = indexed(20, 20000, 8000, QStringLiteral("Hz"));
        p[id(RQParamID::MIC1_HPF_FREQ, RQParamID::MIC2_HPF_FREQ)] = indexed(20, 400, 80, QStringLiteral("Hz"));
        p[id(RQParamID::MIC1_EQ_L_FILTER, RQParamID::MIC2_EQ_L_FILTER)] = indexed(0, 1, 1);
        p[id(RQParamID::MIC1_EQ_H_FILTER, RQParamID::MIC2_EQ_H_FILTER)] = indexed(0, 2, 1);
        p[id(RQParamID::MIC1_COMP_KNEE, RQParamID::MIC2_COMP_KNEE)] = indexed(0, 2, 1);
        p[id(RQParamID::MIC1_COMP_MAKEUP_ONF, RQParamID::MIC2_COMP_MAKEUP_ONF)] = indexed(0, 1, 0);
        // This assignment replaces the whole entry. fillMixPages later adds the maximum to the
        // same entry, so it must run after this loop or the maximum would be lost.
        fake::Parameter effect;
        effect.isString = true;
        effect.text = QStringLiteral("Reverb");
        p[id(RQParamID::MIC1_ECHO_EFF_TYPE, RQParamID::MIC2_ECHO_EFF_TYPE)] = effect;
    }
    // The settings pages. The foot switch reaches past its four functions, as a newer mixer
    // might send.
    p[RQParamID::FOOT_SW_SELECT] = indexed(0, 7, 0);
    p[RQParamID::MIC1_HEADSET_GAIN] = indexed(0, 2, 1);
    // The sound check: combo jack (0) or headset jack.
    p[RQParamID::MIC1_INPUT_SELECT] = indexed(0, 1, 0);
    p[RQParamID::MAINOUT_SELECT] = indexed(0, 4, 0);
    p[RQParamID::AUXOUT_SELECT] = indexed(0, 1, 0);
    p[RQParamID::LED_BRIGHTNESS] = indexed(0, 1, 1);
    p[RQParamID::DIMMER_LEVEL] = indexed(0, 127, 64);
    p[RQParamID::OUTPUT_DELAY_TIME] = indexed(0, 500, 0, QStringLiteral("ms"));
    p[RQParamID::OUTPUT_DELAY_FRAME] = indexed(0, 15, 0);
    // One pass over consecutive ids, from the first mute-safe switch to the master mute; they all
    // start off.
    for (int id = RQParamID::MIC1_MUTE_SAFE; id <= RQParamID::MUTE_MASTER_ONF; ++id)
        p[id] = indexed(0, 1, 0);
    // Unlike the mute switches, the mix-minus switches of this run start on.
    for (int id = RQParamID::MIX_MINUS1_ONF; id <= RQParamID::MIX_MINUS2_STEREO56_ONF; ++id)
        p[id] = indexed(0, 1, 1);
    for (int id : {RQParamID::MAINOUT_DIM_SELECT, RQParamID::MONIOUT_DIM_SELECT, RQParamID::AUXOUT_DIM_SELECT,
                   RQParamID::DIMMER_ONF, RQParamID::MIXOUT_LINK_TO_MONITOR_ONF, RQParamID::OUTPUT_DELAY_ONF})
        p[id] = indexed(0, 1, 0);
    // Preset colours count up from 0, so the four presets start with different ones.
    for (int i = 0; i < 4; ++i)
        p[RQParamID::PRESET1_COLOR + i] = indexed(0, 5, i);
    // Has to follow the steps above: it overrides the voice effect type and GAS_HI_LO and amends
    // the echo effect entries made in the channel loop.
    fillMixPages(d);
    for (int id : {RQParamID::STEREO1_INPUT_SELECT, RQParamID::STEREO2_INPUT_SELECT,
                   RQParamID::STEREO3_INPUT_SELECT}) {
        // The stereo sources are held as text, so a test changes them with setText and not with
        // setIndex.
        fake::Parameter name;
        name.isString = true;
        name.text = QStringLiteral("USB");
        p[id] = name;
    }
}

// The voice changer, amp, effect, ducker, maximizer and monitor-mix pages. Ranges are small
// stand-ins except where a page's logic reads them (the monitor send table has 128 entries).
void fillMixPages(fake::Device* d) {
    // Expects fill to have run its own part already, since the echo effect entries are changed in
    // place and not created anew.
    auto& p = d->parameters;
    // A coarse default for a run of consecutive ids. The voice settings named below are assigned
    // afterwards, so that their own ranges replace 0 to 24 for any that fall inside the run.
    for (int id = RQParamID::MIC1_VT_EFF_PTCH_PTCH1; id <= RQParamID::MIC1_VT_EFF_TRML_DPTH; ++id)
        p[id] = indexed(0, 24, 12);
    // One voice effect and one effect type past those the screens know, as a newer mixer might send.
    p[RQParamID::MIC1_VT_EFF_TYPE] = indexed(0, 4, 1);
    p[RQParamID::MIC1_VT_EFF_ROOT_KEY] = indexed(0, 11, 0);
    p[RQParamID::MIC1_VT_EFF_SCALE] = indexed(0, 7, 1);
    p[RQParamID::MIC1_VT_EFF_MIX_LEVEL] = indexed(0, 100, 100);
    p[RQParamID::MIC1_VT_EFF_CRRT_MODE] = indexed(0, 1, 0);
    for (int id = RQParamID::MIC1_VT_EFF_CRRT_C; id <= RQParamID::MIC1_VT_EFF_CRRT_B; ++id)
        p[id] = indexed(0, 1, 0);
    p[RQParamID::GAS_HI_LO] = indexed(0, 1, 0);
    // The second pass adds the distance between the two echo switches to every MIC1 id used here.
    // That is right as long as both channels' echo ids are laid out alike.
    for (int mic : {0, RQParamID::MIC2_ECHO_ONF - RQParamID::MIC1_ECHO_ONF}) {
        // Held as text for the tab's thumbnail; its index form reaches one past the three types.
        p[RQParamID::MIC1_ECHO_EFF_TYPE + mic].maximum = 3;
        p[RQParamID::MIC1_ECHO_STEREO + mic] = indexed(0, 1, 0);
        // The stereo switch lies in this run and was set just above, so it is left out to stay a
        // two-way switch.
        for (int id = RQParamID::MIC1_ECHO_DLY_LVL; id <= RQParamID::MIC1_ECHO_LPF; ++id)
            if (id != RQParamID::MIC1_ECHO_STEREO)
                p[id + mic] = indexed(0, 100, 50);
    }
    // Each ducker occupies seven consecutive ids beginning with its on/off switch, hence the step
    // of 7. The switch has its value from fill already, and offset 5 gets none here.
    for (int id = RQParamID::DUCKER1_ONF; id <= RQParamID::DUCKER3_DECAY; id += 7) {
        p[id + 1] = indexed(0, 2, 0);        // source
        p[id + 2] = indexed(0, 60, 30, QStringLiteral("dB"));  // threshold
        p[id + 3] = indexed(0, 40, 20);      // range
        p[id + 4] = indexed(0, 100, 10);     // attack
        p[id + 6] = indexed(0, 100, 50);     // decay
    }
    // The bypass switches follow this run so that their range of 0 to 1 wins over 0 to 50.
    for (int id = RQParamID::MBC_LOW_ATTACK; id <= RQParamID::MBC_RELEASE; ++id)
        p[id] = indexed(0, 50, 25);
    for (int id : {RQParamID::MBC_LOW_BYPASS, RQParamID::MBC_MID_BYPASS, RQParamID::MBC_HIGH_BYPASS})
        p[id] = indexed(0, 1, 0);
    for (int id : {RQParamID::MIC1_LEVEL, RQParamID::MIC2_LEVEL, RQParamID::STEREO1_LEVEL,
                   RQParamID::STEREO2_LEVEL, RQParamID::STEREO3_LEVEL, RQParamID::SNDPD_LEVEL})
        p[id] = indexed(0, 127, 100);
    // Each send: mute, level, send point; the sound pad has no send point.
    for (int id = RQParamID::MONITOR1_MIC1_MUTE; id <= RQParamID::MONITOR2_SOUNDPAD_LEVEL; ++id) {
        // A monitor's block has 17 ids: five sources of three fields each, then mute and level of
        // the sound pad. The first remainder is the place in the block, the second the field.
        // Offset 21 is place 4 of the second monitor and so field 1, the level of its second
        // source.
        const int field = (id - RQParamID::MONITOR1_MIC1_MUTE) % 17 % 3;
        if (id == RQParamID::MONITOR1_SOUNDPAD_LEVEL || id == RQParamID::MONITOR2_SOUNDPAD_LEVEL)
            p[id] = indexed(0, 127, 64);
        else
            p[id] = field == 1 ? indexed(0, 127, 64) : indexed(0, 1, 0);
    }
}

}  // namespace

// The log holds bare parameter ids from all watched mixers, so an entry does not tell which mixer
// changed. Qt drops the connection when either the device or this world is destroyed.
void ScreensTestWorld::watch(fake::Device* device) {
    connect(device, &fake::Device::parameterChanged, this,
            [this](int paramID) { m_writes.append(paramID); });
}

// The log is cleared after the backend reset, so nothing signalled while the old devices go
// remains in it. The recalled presets and the stored settings are not touched.
void ScreensTestWorld::reset(bool online) {
    fake::Backend& b = fake::Backend::instance();
    b.reset();
    m_writes.clear();
    if (online) {
        fake::Device* m = b.addDevice(kMixer);
        fill(m);
        watch(m);
    }
    fake::Device* v = b.addDevice(kVirtual);
    v->hasMeters = false;
    fill(v);
    watch(v);
}

// Asking for the state that already holds does nothing, so values set by a test survive a repeated
// call. Going online rebuilds the virtual mixer too and loses what was set on it; going offline
// leaves it as it is. The write log is kept in both cases.
void ScreensTestWorld::setOnline(bool online) {
    fake::Backend& b = fake::Backend::instance();
    const bool has = b.device(kMixer) != nullptr;
    if (online == has)
        return;
    if (!online) {
        b.removeDevice(kMixer);
        return;
    }
    // The mixer goes first, as the registry lists a found mixer before the virtual one.
    b.removeDevice(kVirtual);
    fake::Device* m = b.addDevice(kMixer);
    fill(m);
    watch(m);
    fake::Device* v = b.addDevice(kVirtual);
    v->hasMeters = false;
    fill(v);
    watch(v);
}

// An unknown device id is ignored without a message. The change passes through the device, so
// watch logs it like a screen's own write.
void ScreensTestWorld::setIndex(const QString& deviceID, int paramID, int index) {
    if (fake::Device* d = fake::Backend::instance().device(deviceID))
        d->setIndex(paramID, index);
}

void ScreensTestWorld::setText(const QString& deviceID, int paramID, const QString& text) {
    if (fake::Device* d = fake::Backend::instance().device(deviceID))
        d->setText(paramID, text);
}

// Returns -1 when the device or the parameter is absent. A parameter whose range goes below zero,
// such as a pan of -63 to 63, can also hold -1.
int ScreensTestWorld::index(const QString& deviceID, int paramID) const {
    fake::Device* d = fake::Backend::instance().device(deviceID);
    fake::Parameter* p = d ? d->parameter(paramID) : nullptr;
    return p ? p->current : -1;
}

// Puts the raw value straight into the device's meter map without going through a parameter, so
// the write log does not show it.
void ScreensTestWorld::setMeter(const QString& deviceID, int meterID, int raw) {
    if (fake::Device* d = fake::Backend::instance().device(deviceID))
        d->meters[meterID] = raw;
}

// The firmware calls reach the connected mixer alone and do nothing while it is absent, so a test
// has to go online first.
void ScreensTestWorld::setFirmware(const QVariantMap& versions, bool updateAvailable, const QString& status) {
    if (fake::Device* d = fake::Backend::instance().device(kMixer))
        d->setFirmware(versions, updateAvailable, status);
}

void ScreensTestWorld::setFirmwareStatus(const QString& status) {
    if (fake::Device* d = fake::Backend::instance().device(kMixer))
        d->setFirmwareStatus(status);
}

void ScreensTestWorld::setFirmwareProgress(double progress) {
    if (fake::Device* d = fake::Backend::instance().device(kMixer))
        d->setFirmwareProgress(progress);
}

void ScreensTestWorld::finishFirmwareUpdate(int result) {
    if (fake::Device* d = fake::Backend::instance().device(kMixer))
        d->finishFirmwareUpdate(result);
}

void ScreensTestWorld::resumeFirmwareUpdate() {
    if (fake::Device* d = fake::Backend::instance().device(kMixer))
        d->resumeFirmwareUpdate();
}

// Empties the store that a default QSettings addresses, which is the test's own once
// prepareApplication has set the names. The sync puts the change on disk before a new engine
// starts.
void ScreensTestWorld::clearSettings() {
    QSettings s;
    s.clear();
    s.sync();
}

// A missing key gives an invalid QVariant, which converts to false, 0 or an empty string.
QVariant ScreensTestWorld::setting(const QString& key) const {
    QSettings s;
    return s.value(key);
}

void ScreensTestWorld::setSetting(const QString& key, const QVariant& value) {
    QSettings s;
    s.setValue(key, value);
    s.sync();
}

// The callback runs before this call returns, with null as its first argument and true as its
// second. The device id plays no part, and a callback that cannot be called is skipped while the
// preset is still recorded.
void ScreensTestWorld::recall(const QString&, const QString& presetID, const QJSValue& callback) {
    m_recalled.append(presetID);
    QJSValue call = callback;
    if (call.isCallable())
        call.call({QJSValue(QJSValue::NullValue), QJSValue(true)});
}

// Names and settings paths come first because a QSettings made without arguments takes them up
// when it is constructed. The media backend is chosen before the framework and audio library
// start, and a choice already in the environment is kept.
void ScreensTestWorld::prepareApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("RuvakaScreensTest"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("test.ruvaka.music"));
    QCoreApplication::setApplicationName(QStringLiteral("screens"));
    // The process id keeps test runs that go on side by side from sharing settings.
    const QString dir = QDir::tempPath() + QStringLiteral("/tk-screens-settings-") +
                        QString::number(QCoreApplication::applicationPid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
    // The media backend the application chooses.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    RQFramework::initialize(QCoreApplication::instance(), nullptr, QUrl());
    QuickToolkit::registerTypesInQml();
    QuickGadget::registerTypesInQml();
    // The sound-pad screens draw and edit pad sounds with the audio library's types.
    AudioKit::registerTypesInQml();
    SoundPadIO::registerTypesInQml();
    qmlRegisterType<PermissionUtility::PermissionAccessor>("PermissionUtility", 1, 0, "PermissionAccessor");
    ScreensStoredModels::registerTypes();
    // The application's own catalogues, so that screens show sentences rather than keys.
    RQFramework::installLanguages(QStringLiteral("en_US"), QStringLiteral(":/Language"),
                                  {{QStringLiteral("en_US"), QStringLiteral("English")},
                                   {QStringLiteral("ja_JP"), QStringLiteral("Japanese")},
                                   {QStringLiteral("zh_CN"), QStringLiteral("Chinese")}});
}

// Gives web addresses back to the desktop. A world that did not come from installInto has no
// handlers and must leave those of another world alone.
ScreensTestWorld::~ScreensTestWorld() {
    if (!m_handlesUrls)
        return;
    for (const QString scheme : {QStringLiteral("http"), QStringLiteral("https")})
        QDesktopServices::unsetUrlHandler(scheme);
}

// Made on demand at each call; mkpath also succeeds when the folder already exists.
QString ScreensTestWorld::scratchFolder() const {
    const QString dir = QDir::tempPath() + QStringLiteral("/tk-screens-files-") +
                        QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(dir);
    return dir;
}

// Writes 16-bit mono samples: 0.25 seconds are 12000 frames in 24000 bytes. A negative length
// gives no frames, and a failed write gives an empty URL.
QUrl ScreensTestWorld::writeTestWave(const QString& name, double seconds, const QVariantList& levels) {
    constexpr int kRate = 48000;
    const int frames = qMax(0, int(seconds * kRate));
    QByteArray bytes(frames * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<qint16*>(bytes.data());
    // A step lasts 48000 / 10 = 4800 frames. With levels 0.2 and 0.8, frame 4800 starts the 0.8
    // and frame 9600 is back at 0.2; an empty list means a steady 0.5.
    for (int i = 0; i < frames; ++i) {
        // A square wave whose level changes every tenth of a second, as listed (cycled).
        const double level = levels.isEmpty() ? 0.5 : levels[(i / (kRate / 10)) % levels.size()].toDouble();
        // The sign flips every 24 frames, so a period takes 48 frames, which is 1000 Hz at this
        // rate.
        const double value = (i / 24) % 2 == 0 ? level : -level;
        // Levels beyond 1 are held at full scale, as they would not fit into 16 bits. The byte
        // order is set explicitly because WAV samples are little-endian on any machine.
        out[i] = qToLittleEndian(qint16(qBound(-32767.0, value * 32767.0, 32767.0)));
    }
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    AudioKit::AudioClip clip(bytes, format);
    const QUrl url = QUrl::fromLocalFile(scratchFolder() + QLatin1Char('/') + name);
    if (!AudioKit::WaveWriter().writeFile(url, &clip))
        return QUrl();
    return url;
}

// Replaces an older file of the same name. A short write counts as a failure and gives an empty
// URL; on success the file is closed when the function returns.
QUrl ScreensTestWorld::writeTestFile(const QString& name, const QByteArray& content) {
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return QUrl();
    return QUrl::fromLocalFile(path);
}

void ScreensTestWorld::setMicrophoneAllowed(bool allowed) {
    g_deniedPermission.settingsOpened = 0;
    PermissionUtility::PlatformPermissionService::replaceInstanceForTesting(allowed ? nullptr : &g_deniedPermission);
}

int ScreensTestWorld::microphoneSettingsOpened() const {
    return g_deniedPermission.settingsOpened;
}

// Signals even when nothing was recorded, so a binding is evaluated again after each call.
void ScreensTestWorld::clearOpenedUrl() {
    m_lastOpenedUrl.clear();
    emit lastOpenedUrlChanged();
}

// Called by QDesktopServices through its name, so it has to stay a slot with a single QUrl
// argument; renaming it would still compile.
void ScreensTestWorld::recordUrl(const QUrl& url) {
    m_lastOpenedUrl = url.toString();
    emit lastOpenedUrlChanged();
}

// To be called before the engine loads its window, because the pages look up "world" and "stored"
// while they are created. Both objects are children of the engine and go with it. An earlier
// engine must be gone first: its world's destructor removes the handlers by scheme and would take
// away the new ones.
void ScreensTestWorld::installInto(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/"));
    auto* world = new ScreensTestWorld(engine);
    // Web addresses are recorded rather than handed to a browser.
    for (const QString scheme : {QStringLiteral("http"), QStringLiteral("https")})
        QDesktopServices::setUrlHandler(scheme, world, "recordUrl");
    // Tells the destructor that this world is the one with handlers to remove.
    world->m_handlesUrls = true;
    // The virtual mixer is in place before QML can reach the world.
    world->reset(false);
    engine->rootContext()->setContextProperty(QStringLiteral("world"), world);
    engine->rootContext()->setContextProperty(QStringLiteral("stored"), new ScreensStoredModels(engine));
}

void ScreensQuickTestSetup::applicationAvailable() {
    ScreensTestWorld::prepareApplication();
}

// The warning check is attached first, so that warnings raised while the world is installed count
// as well.
void ScreensQuickTestSetup::qmlEngineAvailable(QQmlEngine* engine) {
    TestSupport::failQuickTestsOnQmlWarnings(engine);
    ScreensTestWorld::installInto(engine);
}

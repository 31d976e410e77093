import QtQuick
import QtTest
import ruvaka.rqframework
import TKController
import TKController.SoundPad

// The sound-pad state as the screens read it, and the playback-mode choice over its two
// parameters.
Item {
    id: top
    width: 800
    height: 600

    readonly property string device: TK46ConnectionWatcher.currentDeviceID

    function stateValue(status, field) { return (field << 8) | status }

    Component {
        id: watcherComponent
        PadStatusWatcher {
            property int changes: 0
            property var seen: null
            onStatusChanged: {
                changes += 1
                // Every property is already set when the signal arrives.
                seen = { status: deviceStatus, string: deviceStatusString, index: activePadIndex,
                         bits: activePadIndexBits, field: activePadIndexField }
            }
        }
    }

    TestCase {
        name: "PadStatusDecoding"

        property var watcher: null

        // Each case starts from Idle.
        function initTestCase() {
            world.reset(false)
            tryCompare(top, "device", "tk46-virtual-device", 60000)
        }

        function init() {
            watcher = createTemporaryObject(watcherComponent, top)
            world.setIndex(top.device, RQParamID.SNDPD_STATE, 1)
            tryCompare(watcher, "deviceStatus", 1, 60000)
            watcher.changes = 0
        }

        function test_decoding_data() {
            return [
                { tag: "idle, a field", value: top.stateValue(1, 3), status: 1, string: "Idle", index: -1, bits: 0,
                  field: 3, flags: ["idle"] },
                { tag: "playing pads 1 and 3", value: top.stateValue(2, 5), status: 2, string: "Playing", index: -1, bits: 5,
                  field: 5, flags: ["playing"] },
                { tag: "downloading pad 4", value: top.stateValue(3, 3), status: 3, string: "Downloading", index: 3, bits: 0,
                  field: 3, flags: ["downloading"] },
                { tag: "uploading pad 1", value: top.stateValue(4, 0), status: 4, string: "Uploading", index: 0, bits: 0,
                  field: 0, flags: ["uploading"] },
                { tag: "loading", value: top.stateValue(5, 2), status: 5, string: "Loading", index: 2, bits: 0, field: 2, flags: [] },
                { tag: "saving", value: top.stateValue(6, 1), status: 6, string: "Saving", index: 1, bits: 0, field: 1, flags: [] },
                { tag: "armed pad 5", value: top.stateValue(7, 4), status: 7, string: "RecArming", index: 4, bits: 0, field: 4,
                  flags: [] },
                { tag: "previewing", value: top.stateValue(8, 4), status: 8, string: "Previewing", index: 4, bits: 0, field: 4,
                  flags: [] },
                { tag: "recording", value: top.stateValue(9, 4), status: 9, string: "Recording", index: 4, bits: 0, field: 4,
                  flags: ["recording"] },
                // A field beside a state that names no pad is kept but selects none.
                { tag: "reloading", value: top.stateValue(10, 2), status: 10, string: "Reloading", index: -1, bits: 0, field: 2,
                  flags: [] },
                { tag: "updating cache", value: top.stateValue(11, 0), status: 11, string: "UpdateingCache", index: -1, bits: 0,
                  field: 0, flags: [] },
                { tag: "editing", value: top.stateValue(12, 5), status: 12, string: "Editing", index: 5, bits: 0, field: 5,
                  flags: [] },
                { tag: "uninitialised", value: top.stateValue(0, 1), status: 0, string: "Uninitialize", index: -1, bits: 0,
                  field: 1, flags: [] },
                { tag: "unknown code", value: top.stateValue(13, 1), status: 13, string: "Unknown", index: -1, bits: 0, field: 1,
                  flags: [] },
            ]
        }
        function test_decoding(data) {
            watcher.changes = 0
            world.setIndex(top.device, RQParamID.SNDPD_STATE, data.value)
            tryCompare(watcher, "changes", 1, 60000)
            compare(watcher.seen, { status: data.status, string: data.string, index: data.index, bits: data.bits,
                                    field: data.field })
            for (var flag of ["idle", "playing", "downloading", "uploading", "recording"])
                compare(watcher[flag], data.flags.indexOf(flag) >= 0, flag)
            compare(watcher.progress, 0)
        }
    }

    Component {
        id: settingsComponent
        PadSettingsArea { width: 600; height: 580 }
    }

    // The screen follows the mixer: a pad that starts playing or is armed is selected; the
    // playback-mode choice writes and shows its pair of parameters.
    TestCase {
        name: "PadSettingsArea"

        property var area: null

        function initTestCase() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true, 60000)
        }

        function init() {
            world.setOnline(true)
            tryCompare(TK46ConnectionWatcher, "online", true, 60000)
            area = createTemporaryObject(settingsComponent, top)
            // The mixer reports its state once the screen is there.
            world.setIndex(top.device, RQParamID.SNDPD_STATE, 1)
            tryCompare(area.statusWatcher, "deviceStatus", 1, 60000)
        }

        function setState(status, field) {
            world.setIndex(top.device, RQParamID.SNDPD_STATE, top.stateValue(status, field))
            tryCompare(area.statusWatcher, "deviceStatus", status, 60000)
            tryCompare(area.statusWatcher, "activePadIndexField", field, 60000)
        }

        // Each step: a state and field from the mixer, then the pad selected.
        function test_selection_data() {
            return [
                { tag: "a newly playing pad is selected", steps: [[2, 0b000001, 0], [2, 0b000101, 2]] },
                { tag: "a pad that stops playing changes nothing", steps: [[2, 0b000101, 0], [2, 0b000100, 0]] },
                { tag: "the lowest of several new pads", steps: [[2, 0b110000, 4]] },
                { tag: "the same pad pressed again after idle", steps: [[2, 0b000010, 1], [1, 0, 1], [2, 0b000010, 1]] },
                { tag: "an armed pad", steps: [[7, 4, 4], [9, 4, 4]] },
                { tag: "a download selects nothing", steps: [[3, 5, 0]] },
            ]
        }
        function test_selection(data) {
            area.selectArea.selectPad(0)
            for (var i = 0; i < data.steps.length; ++i) {
                var step = data.steps[i]
                setState(step[0], step[1])
                compare(area.selectedPadIndex, step[2], "step " + i)
            }
        }

        function test_clickSelectsAndTheDetailFollows() {
            var pad = area.selectArea.padRepeater.itemAt(3).button
            pad.clicked()
            compare(area.selectedPadIndex, 3)
            compare(area.detailArea.selectedPadIndex, 3)
            verify(pad.checked)
        }

        function test_playbackModeWritesHoldFirst_data() {
            return [
                { tag: "ONE SHOT", choice: 0, hold: 0, mode: 0 },
                { tag: "HOLD", choice: 1, hold: 1, mode: 1 },
                { tag: "LOOP", choice: 2, hold: 0, mode: 1 },
            ]
        }
        function test_playbackModeWritesHoldFirst(data) {
            area.selectArea.selectPad(2)
            var control = area.detailArea.playbackMode
            // From a pair no choice shows.
            world.setIndex(top.device, RQParamID.SNDPD3_HOLD, 1)
            world.setIndex(top.device, RQParamID.SNDPD3_PLAY_MODE, 0)
            tryCompare(control, "currentIndex", -1, 60000)
            world.clearWrites()
            control.choose(data.choice)
            compare(world.writes(), [RQParamID.SNDPD3_HOLD, RQParamID.SNDPD3_PLAY_MODE])
            compare(world.index(top.device, RQParamID.SNDPD3_HOLD), data.hold)
            compare(world.index(top.device, RQParamID.SNDPD3_PLAY_MODE), data.mode)
            compare(control.currentIndex, data.choice)
            // The mixer's own change still shows afterwards.
            world.setIndex(top.device, RQParamID.SNDPD3_HOLD, data.hold === 1 ? 0 : 1)
            tryCompare(control, "currentIndex", data.hold === 1 ? 2 : (data.mode === 1 ? 1 : -1), 60000)
        }

        // Editing waits for the mixer: covered while it is busy, open when idle; offline always.
        function test_editingOnlyWhileIdle() {
            var detail = area.detailArea
            tryCompare(detail, "soundEditEnabled", true, 60000)
            setState(4, 1)
            tryCompare(detail, "soundEditEnabled", false, 60000)
            setState(1, 0)
            tryCompare(detail, "soundEditEnabled", true, 60000)
            setState(2, 1)
            tryCompare(detail, "soundEditEnabled", false, 60000)
            world.setOnline(false)
            tryCompare(TK46ConnectionWatcher, "online", false, 60000)
            tryCompare(detail, "soundEditEnabled", true, 60000)
        }
    }

    TestCase {
        name: "PlaybackMode"

        // (hold, play mode) → the choice shown: ONE SHOT, HOLD, LOOP, or none.
        function test_choice_data() {
            return [
                { tag: "one shot", hold: 0, mode: 0, choice: 0 },
                { tag: "hold", hold: 1, mode: 1, choice: 1 },
                { tag: "loop", hold: 0, mode: 1, choice: 2 },
                { tag: "hold without loop", hold: 1, mode: 0, choice: -1 },
                { tag: "out of range", hold: 2, mode: 1, choice: -1 },
            ]
        }
        function test_choice(data) {
            compare(SoundPadLogic.playbackChoice(data.hold, data.mode), data.choice)
        }

        function test_choicesWriteTheirOwnPair() {
            for (var i = 0; i < SoundPadLogic.playbackChoices.length; ++i) {
                var c = SoundPadLogic.playbackChoices[i]
                compare(SoundPadLogic.playbackChoice(c.hold, c.playMode), i, c.name)
            }
        }
    }
}

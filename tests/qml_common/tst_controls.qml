import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Common
import TKController
import ruvaka.rqframework

TestCase {
    id: tc
    name: "Controls"
    when: windowShown
    width: 400
    height: 300
    visible: true

    readonly property string dev: "fake-device"

    Component { id: dialComp; TKDial { width: 50; height: 50 } }
    Component { id: switchComp; TKSwitch {} }
    Component { id: toggleComp; TKParamToggleButton { text: "Mute" } }
    Component { id: lampComp; TKStreamingLamp {} }
    Component { id: focusSink; TextInput { width: 10; height: 10 } }

    function init() { world.reset() }

    function findChild(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        var kids = item.children
        for (var i = 0; i < kids.length; ++i) {
            var found = findChild(kids[i], name)
            if (found)
                return found
        }
        return null
    }

    function test_dial_binary_pointer_turns_less() {
        var dial = createTemporaryObject(dialComp, tc, { deviceID: dev, paramID: RQParamID.MIC1_P48V })
        verify(dial.binary)
        world.setIndex(dev, RQParamID.MIC1_P48V, 1)
        var pointer = findChild(dial, "pointer")
        verify(dial.rawControl.angle > 0)
        fuzzyCompare(pointer.rotation, 0.3 * dial.rawControl.angle, 0.001)
        dial.paramID = RQParamID.MIC1_LEVEL
        verify(!dial.binary)
        compare(pointer.rotation, dial.rawControl.angle)
    }

    function test_dial_wheel() {
        var dial = createTemporaryObject(dialComp, tc, { deviceID: dev, paramID: RQParamID.MIC1_INPUT_SELECT })
        mouseWheel(dial, 25, 25, 0, 120)
        compare(world.index(dev, RQParamID.MIC1_INPUT_SELECT), 2, "away from the user raises")
        mouseWheel(dial, 25, 25, 0, -120)
        compare(world.index(dev, RQParamID.MIC1_INPUT_SELECT), 1)
        world.setIndex(dev, RQParamID.MIC1_INPUT_SELECT, 3)
        var before = world.changes(dev, RQParamID.MIC1_INPUT_SELECT)
        mouseWheel(dial, 25, 25, 0, 120)
        compare(world.changes(dev, RQParamID.MIC1_INPUT_SELECT), before, "nothing written at the maximum")
    }

    function test_switch_data() {
        return [
            { tag: "plain", reverse: false, index: 1, checked: true },
            { tag: "plain off", reverse: false, index: 0, checked: false },
            { tag: "reverse shows on for 0", reverse: true, index: 0, checked: true },
            { tag: "reverse shows off for 1", reverse: true, index: 1, checked: false },
        ]
    }
    function test_switch(data) {
        world.setIndex(dev, RQParamID.MIC1_MUTE_ONF, data.index)
        var sw = createTemporaryObject(switchComp, tc, { deviceID: dev, paramID: RQParamID.MIC1_MUTE_ONF, reverse: data.reverse })
        compare(sw.checked, data.checked)
        sw.toggle()
        compare(world.index(dev, RQParamID.MIC1_MUTE_ONF), 1 - data.index, "a toggle writes checked XOR reverse")
    }

    function test_switch_follows_panel_without_echo_or_focus() {
        var sink = createTemporaryObject(focusSink, tc)
        var sw = createTemporaryObject(switchComp, tc, { deviceID: dev, paramID: RQParamID.MIC1_MUTE_ONF })
        sink.forceActiveFocus()
        var before = world.changes(dev, RQParamID.MIC1_MUTE_ONF)
        world.setIndex(dev, RQParamID.MIC1_MUTE_ONF, 1)
        verify(sw.checked)
        compare(world.changes(dev, RQParamID.MIC1_MUTE_ONF), before + 1, "no echo write")
        verify(sink.activeFocus, "focus stays where the user left it")
        verify(!sw.activeFocus)
        sw.forceActiveFocus()
        keyClick(Qt.Key_Space)
        verify(sw.checked, "space does nothing")
    }

    function test_param_toggle_button() {
        var b = createTemporaryObject(toggleComp, tc, { deviceID: dev, paramID: RQParamID.MIC1_MUTE_ONF })
        verify(!b.checked)
        mouseClick(b)
        compare(world.index(dev, RQParamID.MIC1_MUTE_ONF), 1)
        world.setIndex(dev, RQParamID.MIC1_MUTE_ONF, 0)
        verify(!b.checked)
    }

    function test_streaming_lamp_data() {
        return [
            { tag: "on", device: "fake-device", reverse: false, active: true },
            { tag: "missing parameter", device: "nowhere", reverse: false, active: false },
            { tag: "missing parameter reversed", device: "nowhere", reverse: true, active: true },
        ]
    }
    function test_streaming_lamp(data) {
        world.setIndex(dev, RQParamID.MIC1_P48V, 1)
        var lamp = createTemporaryObject(lampComp, tc, { deviceID: data.device, paramID: RQParamID.MIC1_P48V, reverse: data.reverse })
        compare(lamp.active, data.active)
    }

    // Selection controls

    Component { id: dropComp; TKDropdownList { model: ["A", "B", "C"] } }
    Component { id: segComp; TKSegmentedControl { width: 240; model: ["One", "Two", "Three", "Four"] } }
    SignalSpy { id: activatedSpy; signalName: "activated" }

    function test_dropdown_follows_index_within_list() {
        var box = createTemporaryObject(dropComp, tc, { deviceID: dev, paramID: RQParamID.MIC1_INPUT_SELECT })
        compare(box.currentIndex, 1)
        var before = world.changes(dev, RQParamID.MIC1_INPUT_SELECT)
        world.setIndex(dev, RQParamID.MIC1_INPUT_SELECT, 2)
        compare(box.currentIndex, 2)
        world.setIndex(dev, RQParamID.MIC1_INPUT_SELECT, 3)
        compare(box.currentIndex, 2, "an index beyond the list keeps the selection")
        compare(world.changes(dev, RQParamID.MIC1_INPUT_SELECT), before + 2, "re-reads never write")
        box.currentIndex = 0
        compare(world.index(dev, RQParamID.MIC1_INPUT_SELECT), 0)
        box.forceActiveFocus()
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Space)
        compare(box.currentIndex, 0, "keys never change the selection")
    }

    function test_dropdown_model_change_writes_nothing() {
        world.setIndex(dev, RQParamID.MIC1_INPUT_SELECT, 2)
        var box = createTemporaryObject(dropComp, tc, { deviceID: dev, paramID: RQParamID.MIC1_INPUT_SELECT })
        compare(box.currentIndex, 2)
        var before = world.changes(dev, RQParamID.MIC1_INPUT_SELECT)
        // As after a change of language: the same entries, new texts.
        box.model = ["a", "b", "c"]
        compare(box.currentIndex, 2)
        box.model = []
        box.model = ["a", "b", "c"]
        compare(box.currentIndex, 2)
        compare(world.changes(dev, RQParamID.MIC1_INPUT_SELECT), before)
        compare(world.index(dev, RQParamID.MIC1_INPUT_SELECT), 2)
    }

    function test_dropdown_empty_model_disables() {
        var box = createTemporaryObject(dropComp, tc, { model: [] })
        verify(!box.enabled)
        box.model = ["x"]
        verify(box.enabled)
    }

    function test_segmented_control() {
        var seg = createTemporaryObject(segComp, tc, { deviceID: dev, paramID: RQParamID.MIC1_INPUT_SELECT })
        activatedSpy.target = seg
        activatedSpy.clear()
        compare(seg.currentIndex, 1)
        world.setIndex(dev, RQParamID.MIC1_INPUT_SELECT, 3)
        compare(seg.currentIndex, 3)
        var before = world.changes(dev, RQParamID.MIC1_INPUT_SELECT)
        waitForRendering(seg)
        mouseClick(seg, seg.width * 7 / 8, seg.height / 2)
        compare(activatedSpy.count, 1)
        compare(activatedSpy.signalArguments[0][0], 3)
        compare(world.changes(dev, RQParamID.MIC1_INPUT_SELECT), before + 1, "the same segment is written again")
        mouseClick(seg, seg.width / 8, seg.height / 2)
        compare(seg.currentIndex, 0)
        compare(world.index(dev, RQParamID.MIC1_INPUT_SELECT), 0)
    }

    // Edit field

    Component { id: editComp; ParamEditField { x: 10; y: 10; width: 90; height: 24 } }

    function typeText(text) {
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    function test_edit_field() {
        var f = createTemporaryObject(editComp, tc, { deviceID: dev, paramID: RQParamID.MIC1_LEVEL })
        waitForRendering(f)
        compare(f.dbText, "25dB")
        mouseClick(f)
        verify(!f.isEditing, "a single click does not edit")
        mouseDoubleClickSequence(f, f.width / 2, f.height / 2, Qt.RightButton)
        verify(!f.isEditing, "nor a right double click")

        mouseDoubleClickSequence(f)
        verify(f.isEditing)
        keyClick(Qt.Key_1)
        keyClick(Qt.Key_5)
        keyClick(Qt.Key_Escape)
        verify(!f.isEditing)
        compare(f.dbText, "25dB", "escape restores")
        compare(world.index(dev, RQParamID.MIC1_LEVEL), 50)

        mouseDoubleClickSequence(f)
        keyClick(Qt.Key_1)
        keyClick(Qt.Key_5)
        keyClick(Qt.Key_Return)
        compare(world.index(dev, RQParamID.MIC1_LEVEL), 30)
        compare(f.dbText, "15dB")

        mouseDoubleClickSequence(f)
        typeText("abc")
        keyClick(Qt.Key_Return)
        compare(f.dbText, "15dB", "an unparsable text leaves the previous one")
    }

    function test_edit_field_maximum_length_and_cancel_service() {
        var f = createTemporaryObject(editComp, tc, { deviceID: dev, paramID: RQParamID.MIC1_EQ_NAME_STR })
        waitForRendering(f)
        mouseDoubleClickSequence(f)
        typeText("0123456789")
        ControlsServices.textEditCanceled()
        verify(!f.isEditing)
        compare(world.text(dev, RQParamID.MIC1_EQ_NAME_STR), "Vocal", "a cancel writes nothing, not even to a text parameter")
        mouseDoubleClickSequence(f)
        typeText("0123456789")
        keyClick(Qt.Key_Return)
        compare(world.text(dev, RQParamID.MIC1_EQ_NAME_STR), "012345678", "the tenth character is refused")
    }

    // Meters

    Component { id: levelComp; TKLevelMeter { width: 8; height: 70 } }
    Component { id: grComp; TKGRMeter { width: 8; height: 70 } }

    // Canvas gradients and antialiasing may be a step off the exact colour.
    function near(a, b) {
        var x = Qt.color(a), y = Qt.color(b)
        return Math.abs(x.r - y.r) < 0.07 && Math.abs(x.g - y.g) < 0.07 && Math.abs(x.b - y.b) < 0.07
    }

    function pixelAt(item, x, y) {
        var img = grabImage(item)
        return img.pixel(x, y)
    }

    function test_level_meter_fill_data() {
        return [
            { tag: "empty", raw: -1270, top: "#000000", bottom: "#000000" },
            { tag: "full", raw: 0, top: "#d05848", bottom: "#71bf39" },
        ]
    }
    function test_level_meter_fill(data) {
        world.setMeter(dev, RQMeterID.Input_Ch1, data.raw)
        var m = createTemporaryObject(levelComp, tc, { deviceID: dev, meterID: RQMeterID.Input_Ch1 })
        m.updateMeter()
        // The bar lies below the 4-high lamp and a 3-pixel gap.
        tryVerify(function () { return near(pixelAt(m, 4, 7), data.top) })
        verify(near(pixelAt(m, 4, 69), data.bottom), "bottom " + pixelAt(m, 4, 69))
    }

    function test_level_meter_peak_lamp_at_loud_end() {
        world.setMeter(dev, RQMeterID.Input_Ch1, 8191)
        var m = createTemporaryObject(levelComp, tc, { deviceID: dev, meterID: RQMeterID.Input_Ch1, landscape: true, width: 70, height: 8 })
        m.updateMeter()
        verify(m.peak)
        // The lamp is the last 4 pixels, after a 3-pixel gap.
        tryVerify(function () { return near(pixelAt(m, 66, 4), "#d05848") })
        verify(near(pixelAt(m, 69, 4), "#d05848"), "lamp's far end " + pixelAt(m, 69, 4))
        verify(!near(pixelAt(m, 65, 4), "#d05848"), "gap before the lamp " + pixelAt(m, 65, 4))
        verify(near(pixelAt(m, 1, 4), "#71bf39"), "quiet end of the bar at the left")
    }

    function test_gr_meter_grows_from_top() {
        world.setMeter(dev, RQMeterID.Input_Ch1, -300)
        var m = createTemporaryObject(grComp, tc, { deviceID: dev, meterID: RQMeterID.Input_Ch1 })
        m.updateMeter()
        fuzzyCompare(m.level, 15 / 51, 1e-5)
        tryVerify(function () { return near(pixelAt(m, 4, 2), "#efb254") })
        verify(near(pixelAt(m, 4, 67), "#303030"))
    }

    // Bars move in whole pixels, so a level change smaller than a pixel redraws nothing.
    function test_meter_bars_move_only_by_whole_pixels_data() {
        return [
            { tag: "level", comp: levelComp, lit: function (m) { return m.litLength } },
            { tag: "gain reduction", comp: grComp, lit: function (m) { return findChild(m, "grBar").height } },
        ]
    }
    function test_meter_bars_move_only_by_whole_pixels(data) {
        // -29.4 dB and -29.5 dB lie within one pixel of the 63- and 70-pixel bars.
        world.setMeter(dev, RQMeterID.Input_Ch1, -294)
        var m = createTemporaryObject(data.comp, tc, { deviceID: dev, meterID: RQMeterID.Input_Ch1 })
        m.updateMeter()
        var before = data.lit(m)
        var level = m.level
        compare(before, Math.round(before))
        world.setMeter(dev, RQMeterID.Input_Ch1, -295)
        m.updateMeter()
        verify(m.level !== level, "the level itself moved")
        compare(data.lit(m), before)
        world.setMeter(dev, RQMeterID.Input_Ch1, -100)
        m.updateMeter()
        verify(data.lit(m) !== before)
        compare(data.lit(m), Math.round(data.lit(m)))
    }

    function test_meter_on_shared_timer_polls_only_while_visible() {
        world.setMeter(dev, RQMeterID.Input_Ch1, -300)
        var m = createTemporaryObject(levelComp, tc, { deviceID: dev, meterID: RQMeterID.Input_Ch1, updateTimer: TimerPool.meterTimerDefault, visible: false })
        compare(TimerPool.meterTimerDefault.interval, 50)
        wait(120)
        compare(m.level, 0)
        m.visible = true
        tryVerify(function () { return Math.abs(m.level - 15 / 51) < 1e-5 })
    }

    Component {
        id: presetComp
        PresetDropdownList {
            presetList: QtObject {
                signal presetsChanged(int operation, var args)
                property var recalled: []
                function getPresetIDs(mask) { return mask === 0x8000 ? ["b", "a"] : [] }
                function getPresets(ids) {
                    return ids.map(function (id) {
                        return { name: id === "a" ? "1:Warm" : "2:Bright", category: "FX1 Preset",
                                 rating: 0, isFactory: true }
                    })
                }
                function recall(deviceID, id, callback) {
                    recalled.push(id)
                    callback(null, true)
                }
            }
        }
    }

    function test_preset_dropdown_never_shows_a_choice() {
        var box = createTemporaryObject(presetComp, tc, { categoryMask: 0x8000 })
        compare(box.count, 2)
        compare(box.displayText, "Preset")
        compare(box.currentIndex, -1)
        box.activated(1)
        compare(box.currentIndex, -1)
        compare(box.displayText, "Preset")
        tryVerify(function () { return box.presetList.recalled.length === 1 })
        compare(box.presetList.recalled[0], "b")
    }

    // The row under the pointer lights, as in every drop-down list.
    function test_preset_dropdown_lights_the_row_under_the_pointer() {
        var box = createTemporaryObject(presetComp, tc, { categoryMask: 0x8000, width: 120, height: 30 })
        box.popup.open()
        tryCompare(box.popup, "opened", true)
        var list = box.popup.contentItem
        tryVerify(function () { return list.itemAtIndex(1) !== null })
        waitForRendering(list)
        var rows = Array.prototype.filter.call(list.contentItem.children, function (r) { return r.displayName !== undefined })
        compare(rows.length, 2)
        rows.forEach(function (r) { r.hoverEnabled = true })  // off by default on the offscreen platform
        for (var i = 0; i < rows.length; ++i) {
            mouseMove(rows[i], rows[i].width / 2, rows[i].height / 2)
            tryVerify(function () { return box.highlightedIndex >= 0 && list.itemAtIndex(box.highlightedIndex) === rows[i] })
            for (var k = 0; k < rows.length; ++k)
                compare(rows[k].highlighted, k === i, "row " + k + " with the pointer on row " + i)
        }
        box.popup.close()
    }

    Component { id: pianoComp; PianoKeyboard { width: 300; height: 140 } }

    function findKey(item, label) {
        if (!item)
            return null
        if (item.checkable !== undefined && item.text === label)
            return item
        var kids = item.children
        for (var i = 0; i < kids.length; ++i) {
            var found = findKey(kids[i], label)
            if (found)
                return found
        }
        return item.contentItem && item.contentItem !== item ? findKey(item.contentItem, label) : null
    }

    function test_piano_black_keys_data() {
        return [
            { tag: "C#", follows: "C", at: 0.45, prop: "keyCSharpChecked" },
            { tag: "D#", follows: "D", at: 0.68, prop: "keyDSharpChecked" },
            { tag: "F#", follows: "F", at: 0.45, prop: "keyFSharpChecked" },
            { tag: "G#", follows: "G", at: 0.56, prop: "keyGSharpChecked" },
            { tag: "A#", follows: "A", at: 0.68, prop: "keyASharpChecked" },
        ]
    }
    function test_piano_black_keys(data) {
        var piano = createTemporaryObject(pianoComp, tc)
        waitForRendering(piano)
        var key = findKey(piano, data.tag)
        var white = findKey(piano, data.follows)
        var whiteLeft = white.mapToItem(piano, 0, 0).x
        fuzzyCompare(key.mapToItem(piano, 0, 0).x, whiteLeft + data.at * white.width + piano.keySpacing, 0.01)
        fuzzyCompare(key.width, 0.87 * white.width - piano.keySpacing, 0.01)
        mouseClick(key)
        verify(piano[data.prop])
        verify(key.activeFocus, "a click takes focus")
        keyClick(Qt.Key_Space)
        verify(piano[data.prop], "space does nothing")
        piano[data.prop] = false
        verify(!key.checked)
    }
}

import QtQuick
import QtTest
import Common
import ruvaka.rqframework

TestCase {
    id: tc
    name: "Handlers"
    when: windowShown
    width: 200
    height: 200
    visible: true

    readonly property string dev: "fake-device"

    Component { id: indexHandler; RQIndexParamHandler {} }
    Component { id: valueHandler; RQValueParamHandler {} }
    Component { id: textHandler; RQTextParamHandler {} }
    Component { id: buttonHandler; RQButtonParamHandler {} }
    Component { id: meterHandler; RQMeterDataHandler {} }
    Component { id: checkable; QtObject { property bool checked: false } }
    Component { id: ticker; Timer { interval: 10; repeat: true; running: true } }

    function init() { world.reset() }

    function test_read_side_data() {
        return [
            { tag: "index", comp: indexHandler, cur: 50, min: 0, max: 100, panel: 70, after: 70 },
            { tag: "value", comp: valueHandler, cur: 25, min: 0, max: 50, panel: 70, after: 35 },
        ]
    }
    function test_read_side(data) {
        var h = createTemporaryObject(data.comp, tc, { deviceID: dev, paramID: RQParamID.MIC1_LEVEL })
        compare(h.current, data.cur)
        compare(h.minimum, data.min)
        compare(h.maximum, data.max)
        world.setIndex(dev, RQParamID.MIC1_LEVEL, data.panel)
        compare(h.current, data.after, "follows the parameter's change")
        h.paramID = RQParamID.MIC2_LEVEL
        compare(h.minimum, 20, "key change re-reads the range")
        h.deviceID = "no-such-device"
        compare(h.current, 0, "no implementation reads as the default")
        compare(h.maximum, 0)
    }

    function test_database_refresh_only_for_own_device() {
        var h = createTemporaryObject(indexHandler, tc, { deviceID: dev, paramID: RQParamID.MIC1_LEVEL })
        var t = createTemporaryObject(textHandler, tc, { deviceID: dev, paramID: RQParamID.MIC1_EQ_NAME_STR })
        // Change behind the accessors' back: only a refresh can reveal it.
        h.paramAccessor.notification = false
        world.setIndex(dev, RQParamID.MIC1_LEVEL, 10)
        h.paramAccessor.notification = true
        compare(h.current, 50)
        world.refreshDatabase("fake-virtual")
        compare(h.current, 50, "another device's refresh is ignored")
        world.refreshDatabase(dev)
        compare(h.current, 10)
        compare(t.text, "Vocal")
    }

    function test_value_handler_default_and_incdec() {
        var h = createTemporaryObject(valueHandler, tc, { deviceID: "nowhere", paramID: RQParamID.MIC1_LEVEL, defaultValue: -7 })
        compare(h.current, -7)
        compare(h.initial, -7)
        h.deviceID = dev
        compare(h.initial, 25)
        h.setCurrent(12.5)
        compare(world.index(dev, RQParamID.MIC1_LEVEL), 25, "value form, fine mode")
        h.incDec(3)
        compare(world.index(dev, RQParamID.MIC1_LEVEL), 28, "fine steps")
    }

    function test_text_handler_write_data() {
        return [
            { tag: "accepted", typed: "30", want: "30dB", index: 60 },
            { tag: "refused", typed: "loud", want: "25dB", index: 50 },
            { tag: "empty", typed: "", want: "25dB", index: 50 },
        ]
    }
    function test_text_handler_write(data) {
        var h = createTemporaryObject(textHandler, tc, { deviceID: dev, paramID: RQParamID.MIC1_LEVEL })
        compare(h.text, "25dB")
        h.text = data.typed
        compare(h.text, data.want, "the parameter's own text after the assignment")
        compare(world.index(dev, RQParamID.MIC1_LEVEL), data.index)
    }

    function test_button_handler() {
        var target = createTemporaryObject(checkable, tc)
        var h = createTemporaryObject(buttonHandler, tc, { deviceID: dev, paramID: RQParamID.MIC1_MUTE_ONF, target: target })
        verify(!target.checked)
        var writes = world.changes(dev, RQParamID.MIC1_MUTE_ONF)
        world.setIndex(dev, RQParamID.MIC1_MUTE_ONF, 1)
        verify(target.checked)
        compare(world.changes(dev, RQParamID.MIC1_MUTE_ONF), writes + 1, "its own re-read is not written back")
        target.checked = false
        compare(world.index(dev, RQParamID.MIC1_MUTE_ONF), 0, "a toggle writes")

        h.paramID = RQParamID.InvalidID
        target.checked = true
        world.setIndex(dev, RQParamID.MIC1_MUTE_ONF, 0)
        verify(target.checked, "InvalidID ignores the accessor")
    }

    function test_meter_handler() {
        var timer = createTemporaryObject(ticker, tc)
        var h = createTemporaryObject(meterHandler, tc, { deviceID: dev, meterID: RQMeterID.Input_Ch1, updateTimer: timer })
        world.setMeter(dev, RQMeterID.Input_Ch1, -300)
        tryVerify(function () { return Math.abs(h.level - 15 / 51) < 1e-5 })
        verify(!h.peak)
        world.setMeter(dev, RQMeterID.Input_Ch1, 8191)
        tryCompare(h, "peak", true)
        compare(h.level, 1)

        h.visible = false
        world.setMeter(dev, RQMeterID.Input_Ch1, -300)
        wait(60)
        compare(h.level, 1, "a hidden meter is not read")
        h.visible = true
        tryVerify(function () { return Math.abs(h.level - 15 / 51) < 1e-5 })

        world.setMeter(dev, RQMeterID.Input_Ch1, 8191)
        tryCompare(h, "peak", true)
        timer.running = false
        h.deviceID = "fake-virtual"
        compare(h.level, 0, "unavailable drops at once")
        verify(!h.peak)
        h.update()
        compare(h.level, 0, "update does nothing while unavailable")
    }
}

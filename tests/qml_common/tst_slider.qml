import QtQuick
import QtTest
import Common
import ruvaka.rqframework

TestCase {
    id: tc
    name: "TKSlider"
    when: windowShown
    width: 300
    height: 200
    visible: true

    readonly property string dev: "fake-device"

    Component {
        id: sliderComp
        TKSlider { x: 20; y: 20; width: 170; height: 34 }
    }

    function init() { world.reset() }

    function make(props) {
        var s = createTemporaryObject(sliderComp, tc, props)
        waitForRendering(s)
        return s
    }
    function handleCentre(s) {
        return Qt.point(s.handle.x + s.handle.width / 2, s.handle.y + s.handle.height / 2)
    }
    function trackPoint(s, position) {
        return Qt.point(s.leftPadding + position * s.availableWidth, s.height / 2)
    }

    function test_reads_range_and_value() {
        var s = make({ deviceID: dev, paramID: RQParamID.MIC1_LEVEL })
        compare(s.from, 0)
        compare(s.to, 100)
        compare(s.value, 50)
        world.setIndex(dev, RQParamID.MIC1_LEVEL, 70)
        compare(s.value, 70)
    }

    function test_param_change_not_clamped_by_old_range() {
        var s = make({ deviceID: dev, paramID: RQParamID.MIC1_PAN })
        compare(s.to, 10)
        s.paramID = RQParamID.MIC2_LEVEL
        compare(s.value, 90)
        compare(s.from, 20)
        compare(s.to, 100)
    }

    function test_press_on_track_is_ignored() {
        var s = make({ deviceID: dev, paramID: RQParamID.MIC1_LEVEL })
        var p = trackPoint(s, 0.9)
        mousePress(s, p.x, p.y)
        mouseMove(s, p.x + 5, p.y)
        mouseRelease(s, p.x + 5, p.y)
        compare(s.value, 50)
        compare(world.index(dev, RQParamID.MIC1_LEVEL), 50)
    }

    function test_drag_handle_writes() {
        var s = make({ deviceID: dev, paramID: RQParamID.MIC1_LEVEL })
        var c = handleCentre(s)
        mousePress(s, c.x, c.y)
        verify(s.pressed)
        mouseMove(s, c.x + 40, c.y)
        mouseRelease(s, c.x + 40, c.y)
        verify(!s.pressed)
        verify(s.value > 60, "value " + s.value)
        // A drag writes in coarse mode by default: the value lands on the grid.
        compare(world.index(dev, RQParamID.MIC1_LEVEL) % 10, 0)
        compare(world.index(dev, RQParamID.MIC1_LEVEL), s.value)
    }

    function test_double_press_resets_data() {
        return [
            { tag: "50 ms apart resets", gap: 50, reset: true, enabled: true },
            { tag: "350 ms apart does not", gap: 350, reset: false, enabled: true },
            { tag: "reset disabled", gap: 50, reset: false, enabled: false },
        ]
    }
    function test_double_press_resets(data) {
        world.setIndex(dev, RQParamID.MIC1_LEVEL, 80)
        var s = make({ deviceID: dev, paramID: RQParamID.MIC1_LEVEL, enabledInitialValueReset: data.enabled })
        var c = handleCentre(s)
        var first = Date.now()
        mouseClick(s, c.x, c.y)
        wait(data.gap)
        mouseClick(s, c.x, c.y)
        // The slider tells a double press by the clock; a stalled machine can part the presses.
        if (data.reset && Date.now() - first >= 250)
            skip("the presses came too far apart to be a double press")
        compare(world.index(dev, RQParamID.MIC1_LEVEL), data.reset ? 50 : 80)
    }

    function test_control_click_data() {
        return [
            { tag: "reset enabled", enabled: true, want: 50, held: false },
            { tag: "reset disabled starts a drag", enabled: false, want: 80, held: true },
        ]
    }
    function test_control_click(data) {
        world.setIndex(dev, RQParamID.MIC1_LEVEL, 80)
        var s = make({ deviceID: dev, paramID: RQParamID.MIC1_LEVEL, enabledInitialValueReset: data.enabled })
        var c = handleCentre(s)
        mousePress(s, c.x, c.y, Qt.LeftButton, Qt.ControlModifier)
        compare(s.pressed, data.held)
        mouseRelease(s, c.x, c.y, Qt.LeftButton, Qt.ControlModifier)
        compare(world.index(dev, RQParamID.MIC1_LEVEL), data.want)
    }

    function test_wheel() {
        var s = make({ deviceID: dev, paramID: RQParamID.MIC1_LEVEL })
        var c = handleCentre(s)
        mouseWheel(s, c.x, c.y, 0, 10)
        compare(world.index(dev, RQParamID.MIC1_LEVEL), 50)
        mouseWheel(s, c.x, c.y, 0, 10)
        compare(world.index(dev, RQParamID.MIC1_LEVEL), 60, "10 + 10 away from the user: one coarse step up")
        mouseWheel(s, c.x, c.y, 0, -120)
        compare(world.index(dev, RQParamID.MIC1_LEVEL), 50, "towards the user steps down")
        compare(s.value, 50)
    }

    function test_wheel_touch_keeps_fine_value() {
        var s = make({ deviceID: dev, paramID: RQParamID.MIC1_LEVEL })
        world.setIndex(dev, RQParamID.MIC1_LEVEL, 55)
        var before = world.changes(dev, RQParamID.MIC1_LEVEL)
        var c = handleCentre(s)
        mouseWheel(s, c.x, c.y, 0, 5)
        compare(world.index(dev, RQParamID.MIC1_LEVEL), 55)
        compare(world.changes(dev, RQParamID.MIC1_LEVEL), before, "nothing written")
    }

    function test_keys() {
        var s = make({ deviceID: dev, paramID: RQParamID.MIC1_LEVEL, fineMode: true })
        s.forceActiveFocus()
        keyPress(Qt.Key_Up)
        verify(s.pressed)
        keyRelease(Qt.Key_Up)
        verify(!s.pressed)
        keyClick(Qt.Key_Right)
        compare(world.index(dev, RQParamID.MIC1_LEVEL), 52, "fine steps")
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Down)
        compare(world.index(dev, RQParamID.MIC1_LEVEL), 50)
    }

    SignalSpy { id: increasedSpy; signalName: "increased" }
    SignalSpy { id: decreasedSpy; signalName: "decreased" }
    SignalSpy { id: initializedSpy; signalName: "initialized" }

    function test_local_slider_emits_instead_of_writing() {
        var s = make({ from: 0, to: 10, value: 3, enabledInitialValueReset: true, initialValue: 5 })
        increasedSpy.target = s
        decreasedSpy.target = s
        initializedSpy.target = s
        var c = handleCentre(s)
        mouseWheel(s, c.x, c.y, 0, 120)
        compare(increasedSpy.count, 1)
        s.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(decreasedSpy.count, 1)
        compare(s.value, 3, "steps change nothing themselves")
        mouseDoubleClickSequence(s, c.x, c.y)
        compare(initializedSpy.count, 1)
        compare(s.value, 5)
        compare(world.changes(dev, RQParamID.MIC1_LEVEL), 0)
    }

    Component {
        id: tipSliderComp
        TKSliderWithToolTip { x: 20; y: 80; width: 170; height: 34 }
    }

    function test_tooltip_shows_text_while_moving() {
        var s = createTemporaryObject(tipSliderComp, tc, { deviceID: dev, paramID: RQParamID.MIC1_LEVEL })
        waitForRendering(s)
        compare(s.toolTip.text, "25dB")
        verify(!s.toolTip.visible)
        var c = handleCentre(s)
        mouseWheel(s, c.x, c.y, 0, 120)
        tryCompare(s.toolTip, "opacity", 1)
        compare(s.toolTip.text, "30dB")
        tryCompare(s.toolTip, "visible", false, 30000)
    }
}

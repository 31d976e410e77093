import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Common
import TKController
import ruvaka.rqframework

TestCase {
    id: tc
    name: "StylesAndFrames"
    when: windowShown
    width: 1018
    height: 720
    visible: true

    function init() { world.reset() }

    Component { id: headerComp; HeaderText { text: "Title" } }
    Component { id: controllerStyleComp; TKControllerBaseStyle { modal.header.text.color: "#123456"; modal.header.text.font.pixelSize: 30 } }
    Component { id: baseStyleComp; TKBaseStyle { text.color: "#abcdef"; text.font.pixelSize: 20 } }
    Component { id: tkTextComp; TKText { text: "fixed" } }
    Component { id: switchComp; TKSwitch {} }

    function test_style_values() {
        compare(TKStyle.current.text.font.family, "Noto Sans CJK jp")
        fuzzyCompare(TKStyle.current.text.font.pointSize, TKStyle.calcPoint(13), 0.01)
        fuzzyCompare(TKStyle.calcPoint(13), RQScreen.optimizePointSize(13, 72), 0.0001)
        verify(Qt.colorEqual(TKStyle.current.colors.meterBackground.lightColor, "#303030"))
        var s = TKControllerStyle.current
        compare(s.graphHandle.text.normal.font.pixelSize, 15)
        verify(s.graphHandle.text.normal.font.bold)
        verify(Qt.colorEqual(s.colors.comp.stroke.inactive, "#a0ffffa0"))
        verify(Qt.colorEqual(s.trimEditor.themes.skyBlue.trimColor, "#4dc4ff"))
        verify(Qt.colorEqual(s.simpleMode.labelText.color, "#000000"))
        compare(s.dropdownList.text.font.family, "Noto Sans CJK jp")
    }

    function test_text_follows_style_replacement() {
        var t = createTemporaryObject(headerComp, tc)
        var old = TKControllerStyle.current
        var replacement = createTemporaryObject(controllerStyleComp, tc)
        TKControllerStyle.current = replacement
        verify(Qt.colorEqual(t.color, "#123456"))
        compare(t.font.pixelSize, 30)
        TKControllerStyle.current = old
        verify(Qt.colorEqual(t.color, "white"))

        var sw = createTemporaryObject(switchComp, tc)
        var oldBase = TKStyle.current
        TKStyle.current = createTemporaryObject(baseStyleComp, tc)
        compare(sw.font.pixelSize, 20)
        TKStyle.current = oldBase
    }

    function test_tktext() {
        var t = createTemporaryObject(tkTextComp, tc, { deviceID: "fake-device" })
        world.refreshDatabase("fake-device")
        compare(t.text, "fixed", "InvalidID never changes the text")
        t.paramID = RQParamID.MIC1_LEVEL
        compare(t.text, "25dB")
        world.setIndex("fake-device", RQParamID.MIC1_LEVEL, 60)
        compare(t.text, "30dB")

        t.font.pointSize = 31
        t.state = "" + TKText.DetailModeAMPKnobTitle
        compare(t.font.pointSize, 31, "keeps its user's size")
        verify(t.font.bold)
        verify(Qt.colorEqual(t.color, "#ffffff"))
        t.state = "" + TKText.MeterTitle
        fuzzyCompare(t.font.pointSize, t.calcPoint(10), 0.01)
        verify(Qt.colorEqual(t.color, "#c0c0c0"))
    }

    function test_connection_watcher() {
        // The fake list holds "fake-device" first.
        compare(TK46ConnectionWatcher.currentDeviceID, "fake-device")
        verify(TK46ConnectionWatcher.online)
        world.removeDevice("fake-device")
        compare(TK46ConnectionWatcher.currentDeviceID, "fake-virtual")
        verify(!TK46ConnectionWatcher.online, "an id with \"virtual\" is offline")
        world.removeDevice("fake-virtual")
        compare(TK46ConnectionWatcher.currentDeviceID, "fake-virtual", "an empty list changes nothing")
        verify(!TK46ConnectionWatcher.online)
        world.reset()
        compare(TK46ConnectionWatcher.currentDeviceID, "fake-device")
    }

    QtObject {
        id: analyticsRecorder
        property var events: []
        function sendDeviceConnectedEvent(deviceName, deviceVersion) {
            events = events.concat([deviceName + " " + deviceVersion])
        }
    }

    function test_connection_watcher_reports_each_version_while_online() {
        analyticsRecorder.events = []
        TK46ConnectionWatcher.analytics = analyticsRecorder
        try {
            world.removeDevice("fake-device")
            verify(!TK46ConnectionWatcher.online)
            world.setVersion("fake-virtual", "0.01")
            world.setVersion("fake-virtual", "----")
            compare(analyticsRecorder.events, [], "offline")
            // Connected again: a new device object, whose version arrives later.
            world.reset()
            verify(TK46ConnectionWatcher.online)
            compare(analyticsRecorder.events, [])
            world.setVersion("fake-device", "1.02")
            world.setVersion("fake-device", "1.02")
            world.setVersion("fake-device", "1.03")
            compare(analyticsRecorder.events, ["TK46 1.02", "TK46 1.03"])
            // Lost: the virtual mixer's version takes over, which is no connection.
            world.removeDevice("fake-device")
            compare(analyticsRecorder.events, ["TK46 1.02", "TK46 1.03"])
            world.reset()
            world.setVersion("fake-device", "1.03")
            compare(analyticsRecorder.events, ["TK46 1.02", "TK46 1.03", "TK46 1.03"])
        } finally {
            TK46ConnectionWatcher.analytics = null
        }
    }

    // Popup window and modal

    Component {
        id: popupComp
        BasicPopupWindow {
            contentLoader.sourceComponent: Component { Rectangle { color: "steelblue" } }
        }
    }
    Component {
        id: behind
        MouseArea { anchors.fill: parent; property int clicks: 0; onClicked: clicks++ }
    }
    SignalSpy { id: loadedSpy; signalName: "contentLoaded" }

    function test_popup_window() {
        var back = createTemporaryObject(behind, tc)
        var w = createTemporaryObject(popupComp, tc)
        loadedSpy.target = w
        loadedSpy.clear()
        verify(!w.visible)
        compare(w.contentLoader.status, Loader.Null, "nothing loads before the first open")
        w.open()
        verify(w.visible)
        tryCompare(loadedSpy, "count", 1)
        var spinner = findChild(w, "spinner")
        verify(spinner.useCircle, "the spinner's marks are round")
        tryCompare(spinner, "visible", false)
        tryCompare(w, "opacity", 1)

        mouseClick(tc, 5, 5)
        verify(w.visible, "a click outside does nothing")
        compare(back.clicks, 0, "and reaches nothing behind")

        w.close()
        verify(w.visible, "stays visible while it fades")
        tryCompare(w, "visible", false)
        w.open()
        verify(!spinner.visible, "content once loaded is shown at once")
        compare(loadedSpy.count, 1, "and not reloaded")
    }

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
        if (item.contentItem && item.contentItem !== item)
            return findChild(item.contentItem, name)
        return null
    }

    Component {
        id: modalComp
        BasicModal {
            width: 200
            height: 100
            contentItem: BasicButton { text: "OK" }
        }
    }

    function test_modal_closes_on_escape_only() {
        var m = createTemporaryObject(modalComp, tc)
        m.open()
        tryCompare(m, "opened", true)
        compare(m.x, Math.round((tc.width - m.width) / 2))
        mouseClick(tc, 5, 5)
        verify(m.visible, "a click outside does not close it")
        keyClick(Qt.Key_Escape)
        tryCompare(m, "visible", false)
    }

    Component { id: ringComp; CircularProgressBar { animationDuration: 50 } }

    function test_progress_ring() {
        var r = createTemporaryObject(ringComp, tc, { value: 1 })
        tryCompare(r, "angle", 360)
        r.value = 0.25
        tryCompare(r, "angle", 90)
    }
}

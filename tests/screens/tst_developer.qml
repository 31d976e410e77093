import QtQuick
import QtQuick.Window
import QtTest
import ruvaka.rqframework
import Common
import TKController
import TKController.DebugPanel

// The developer tools over a recording preset library, the debug panel frames, and the
// licence page's text.
TestCase {
    id: testCase
    name: "Developer"
    when: windowShown

    property var window: null

    // A preset library that knows two presets, "good" and "factory"; every call is recorded.
    Component {
        id: fakeLibrary
        QtObject {
            property var calls: []
            property bool succeed: true
            signal presetsChanged(int operation, var args)
            function record(what) { calls = calls.concat([what]) }
            function getPresetIDs(mask) { return ["good", "factory"] }
            function getPresets(ids) {
                return [{ name: "1:Good", category: "FX1", rating: 3, isFactory: false },
                        { name: "2:Factory", category: "FX1", rating: 5, isFactory: true }]
            }
            function remove(id) { record("remove " + id); return succeed }
            function setMetaData(id, meta) { record("rename " + id + " " + meta.name); return succeed }
            function recall(deviceID, id, callback) {
                record("recall " + id)
                if (id === "throws")
                    callback(new Error("no mixer"))
                else
                    callback(null, succeed && (id === "good" || id === "factory"))
            }
            function save(deviceID, category, meta, callback) {
                record("save " + category + " " + meta.name)
                callback(null, succeed)
            }
        }
    }

    Component {
        id: windowComponent
        Window {
            width: 700
            height: 720
            visible: true
            color: "#1c1e20"
        }
    }

    function openWindow() {
        window = windowComponent.createObject(null)
        tryCompare(window, "active", true, 10000)
        return window
    }

    function create(url, props) {
        if (!window)
            openWindow()
        var c = Qt.createComponent(url)
        compare(c.status, Component.Ready, c.errorString())
        var o = c.createObject(window.contentItem, props || {})
        verify(o)
        return o
    }

    function cleanup() {
        if (window) {
            window.destroy()
            window = null
        }
        world.clearSettings()
    }

    function test_autoSwitcher_data() {
        return [
            { tag: "counter 1 recalls once", ids: ["good", "factory"], count: 1,
              calls: ["recall good"], errors: ["", ""] },
            { tag: "an unknown preset fails and the run goes on", ids: ["missing", "good"], count: 3,
              calls: ["recall missing", "recall good", "recall missing"], errors: ["Recall failed", ""] },
            { tag: "a failing call shows its message", ids: ["throws", "good"], count: 2,
              calls: ["recall throws", "recall good"], errors: ["no mixer", ""] }
        ]
    }
    function test_autoSwitcher(data) {
        var library = createTemporaryObject(fakeLibrary, testCase)
        var s = create("qrc:/TKController/Menu/Developer/PresetAutoSwitcher.qml", { presetList: library, width: 600 })
        s.entries.itemAt(0).idField.text = data.ids[0]
        s.entries.itemAt(1).idField.text = data.ids[1]
        s.useCounter.checked = true
        s.counter.value = data.count
        s.intervalSlider.value = 10
        s.start()
        verify(s.running)
        verify(!s.entries.itemAt(0).idField.enabled, "ids are fixed while running")
        tryCompare(s, "running", false, 10000)
        compare(library.calls, data.calls)
        compare(s.remains, 0)
        for (var i = 0; i < 2; ++i) {
            compare(s.entries.itemAt(i).error, data.errors[i], "entry " + i)
            var time = s.entries.itemAt(i).processTime
            verify(i < data.calls.length ? /^\d+ms$/.test(time) : time === "", time)
        }
    }

    function test_failedLibraryCallsAlertAndChangeNothing_data() {
        return [
            { tag: "remove", title: "Remove Failed", message: "internal-error" },
            { tag: "rename", title: "Rename Failed", message: "internal error" },
            { tag: "recall", title: "Recall Failed", message: "internal-error" },
            { tag: "save", title: "Save Failed", message: "internal-error" }
        ]
    }
    function test_failedLibraryCallsAlertAndChangeNothing(data) {
        var library = createTemporaryObject(fakeLibrary, testCase, { succeed: false })
        var editor = create("qrc:/TKController/Menu/Developer/PresetListEditor.qml", { presetList: library, width: 600 })
        var maker = create("qrc:/TKController/Menu/Developer/PresetMaker.qml", { presetList: library, width: 600 })
        compare(editor.model.count, 2)
        var alert = data.tag === "save" ? maker.alertWindow : editor.alertWindow
        if (data.tag === "remove") {
            editor.removePreset("good")
        } else if (data.tag === "rename") {
            editor.renamePreset("good", "1:Good")
            tryCompare(editor.renameWindow, "opened", true)
            editor.renameWindow.field.text = "1:Better"
            editor.renameWindow.accept()
        } else if (data.tag === "recall") {
            editor.recallPreset("good")
            tryCompare(editor.overlay, "opened", true)
        } else {
            maker.nameField.text = "Mine"
            maker.save()
        }
        tryCompare(alert, "opened", true, 10000)
        compare(alert.titleText, data.title)
        compare(alert.descriptionText, data.message)
        verify(!editor.overlay.visible || !editor.overlay.opened)
        compare(editor.model.count, 2)
        compare(editor.model.get(0).metaData.name, "1:Good")
        alert.accept()
    }

    function test_userOnlyHidesFactoryPresets() {
        var library = createTemporaryObject(fakeLibrary, testCase)
        var editor = create("qrc:/TKController/Menu/Developer/PresetListEditor.qml", { presetList: library, width: 600 })
        compare(editor.model.count, 2)
        editor.userOnlyBox.checked = true
        compare(editor.model.count, 1)
        compare(editor.model.get(0).id, "good")
        editor.presetList = null
        compare(editor.model.count, 0)
        verify(findChild(editor, "presetListEmpty").visible)
    }

    function test_settingsEditorWritesAtOnce() {
        world.setSetting("eulaAccepted", true)
        var editor = create("qrc:/TKController/Menu/Developer/SettingsEditor.qml", { width: 600 })
        var row = findChild(editor, "setting.eulaAccepted")
        verify(row.switchControl.checked)
        mouseClick(row.switchControl)
        compare(world.setting("eulaAccepted"), false)
        var categorised = findChild(editor, "setting.skipCloseConfirm")
        mouseClick(categorised.switchControl)
        compare(world.setting("SoundEditWindow/skipCloseConfirm"), true)
    }

    Component {
        id: floatingComponent
        Item {
            property alias panel: panel
            anchors.fill: parent
            FloatingPanel {
                id: panel
                width: 300
                initialX: 50
                initialY: 50
                title: "Panel"
                body: Rectangle { implicitHeight: 80; color: "red" }
            }
        }
    }

    function test_floatingPanelTapsAndDrags() {
        openWindow()
        var holder = floatingComponent.createObject(window.contentItem)
        var panel = holder.panel
        tryCompare(panel.popup, "opened", true)
        verify(panel.collapsed)
        var area = findChild(panel.popup.contentItem, "panelDragArea")
        verify(area)
        // A move of less than 16 px is a tap.
        mousePress(area, 20, 20)
        mouseMove(area, 30, 28, -1, Qt.LeftButton)
        mouseRelease(area, 30, 28)
        tryCompare(panel, "collapsed", false)
        compare(panel.popup.x, 50)
        compare(panel.popup.y, 50)
        // A longer one moves the panel and leaves it open.
        mousePress(area, 20, 20)
        mouseMove(area, 30, 20, -1, Qt.LeftButton)
        mouseMove(area, 60, 30, -1, Qt.LeftButton)
        mouseRelease(area, 60, 30)
        compare(panel.collapsed, false)
        compare(panel.popup.x, 90)
        compare(panel.popup.y, 60)
        holder.visible = false
        tryCompare(panel.popup, "visible", false)
    }

    function test_licenceLinesOnlyWhileVisible() {
        var page = create("qrc:/TKController/Menu/License/License.qml", { width: 600, height: 700 })
        verify(page.lineCount > 300, "the notices are read: " + page.lineCount)
        tryVerify(function () { return page.list.count === page.lineCount })
        page.visible = false
        compare(page.lineCount, 0)
        page.visible = true
        verify(page.lineCount > 300)
    }

    // The file's fixed-width lines are joined into paragraphs that wrap only at the page's
    // width; list items, rules and the headings between rules keep lines of their own.
    function test_licenceParagraphs() {
        var page = create("qrc:/TKController/Menu/License/License.qml", { width: 600, height: 700 })
        var text = "Permission is granted to anyone\nto use this software.\n\n" +
                   "1. The origin\n   must not be misrepresented.\n2. Altered versions\n" +
                   "-----\nzlib\n-----\nby the authors,\nCopyright (C) 1995\nThis software"
        compare(page.paragraphs(text), ["Permission is granted to anyone to use this software.", "",
                                        "1. The origin must not be misrepresented.", "2. Altered versions",
                                        "-----", "zlib", "-----", "by the authors,",
                                        "Copyright (C) 1995 This software"])
    }
}

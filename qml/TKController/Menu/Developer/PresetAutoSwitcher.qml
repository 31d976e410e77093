import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Common
import TKController
import TKController.Shell

// Recalls two presets in turn, each one interval after the previous recall finished, to
// stress the mixer's preset recall; optionally a fixed number of times.
ColumnLayout {
    id: root

    // Looked up once, when not given: the lookup itself is not something to bind to.
    property QtObject presetList: null
    Component.onCompleted: {
        if (!presetList)
            presetList = AppServices.service("PresetList")
    }
    readonly property bool running: d.running
    readonly property int activeEntry: d.active
    readonly property int remains: d.remains
    readonly property alias entries: entryRepeater
    readonly property alias intervalSlider: intervalSlider
    readonly property alias useCounter: useCounter
    readonly property alias counter: counter
    readonly property alias timer: timer

    function start() {
        d.active = 0
        if (useCounter.checked)
            d.remains = counter.value
        d.running = true
        timer.interval = intervalSlider.value
        timer.restart()
    }
    function stop() {
        d.running = false
        timer.stop()
    }

    QtObject {
        id: d
        property bool running: false
        property int active: 0
        property int remains: 0
        property var results: [{ time: "", error: "" }, { time: "", error: "" }]

        function setResult(index, time, error) {
            var next = results.slice()
            next[index] = { time: time, error: error }
            results = next
        }

        function shot() {
            var index = active
            var id = entryRepeater.itemAt(index).presetId
            var watch = new Profiling.Stopwatch()
            watch.start()
            function finished(error) {
                watch.stop()
                setResult(index, watch.elapsed + "ms", error)
                if (!running)
                    return
                active = 1 - index
                if (useCounter.checked) {
                    remains -= 1
                    if (remains <= 0) {
                        root.stop()
                        return
                    }
                }
                timer.interval = intervalSlider.value
                timer.restart()
            }
            try {
                root.presetList.recall(TK46ConnectionWatcher.currentDeviceID, id, function (err, ok) {
                    if (err)
                        finished(err.message !== undefined ? err.message : String(err))
                    else
                        finished(ok ? "" : "Recall failed")
                })
            } catch (e) {
                finished(e.message !== undefined ? e.message : String(e))
            }
        }
    }

    Timer {
        id: timer
        repeat: false
        onTriggered: d.shot()
    }

    spacing: 8

    Repeater {
        id: entryRepeater
        model: 2
        ColumnLayout {
            id: entry
            required property int index
            readonly property alias presetId: idField.text
            readonly property string processTime: d.results[index].time
            readonly property string error: d.results[index].error
            property alias idField: idField
            spacing: 2
            RowLayout {
                TKTextField {
                    id: idField
                    Layout.preferredWidth: 380
                    placeholderText: "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
                    enabled: !root.running
                    opacity: enabled ? 1 : 0.5
                }
                DevText {
                    text: "●"
                    color: "#40c040"
                    visible: root.running && root.activeEntry === entry.index
                }
            }
            DevText { text: "Process Time: " + entry.processTime }
            DevText { text: "Error: " + entry.error; color: "firebrick" }
        }
    }

    DevText { text: "↕︎"; Layout.alignment: Qt.AlignHCenter }
    RowLayout {
        Slider {
            id: intervalSlider
            Layout.preferredWidth: 300
            from: 10
            to: 2000
            stepSize: 1
            value: 1000
            focusPolicy: Qt.NoFocus
        }
        DevText { text: Math.round(intervalSlider.value) + " ms" }
    }
    RowLayout {
        DevCheckBox {
            id: useCounter
            text: "Use Counter"
            enabled: !root.running
        }
        SpinBox {
            id: counter
            from: 1
            to: 200
            value: 100
            editable: true
            enabled: !root.running
        }
        DevButton {
            objectName: "autoSwitcherStart"
            text: root.running ? "Stop" : "Start"
            onClicked: root.running ? root.stop() : root.start()
        }
        DevText {
            visible: useCounter.checked
            text: "Remains: " + root.remains + " / " + counter.value
        }
    }
}

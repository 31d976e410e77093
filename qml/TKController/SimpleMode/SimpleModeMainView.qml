import QtQuick
import ruvaka.rqframework
import TKController
import TKController.Shell
import TKController.Window
import "SimpleModeLogic.js" as Logic
import "qrc:/QuickToolkit/promisify.js" as Promisify

// Simple mode: three questions about the first microphone channel, and the factory preset
// made for the answers recalled whenever they change.
Rectangle {
    id: root

    readonly property alias vocalPitchArea: vocalPitchArea
    readonly property alias microphoneArea: microphoneArea
    readonly property alias useCaseSettingsArea: useCaseSettingsArea
    readonly property alias soundSettingsArea: soundSettingsArea
    readonly property alias recallAlert: recallAlert
    // The preset list recalls presets; by default the application's own.
    property QtObject presetList: null
    property alias soundCheckService: soundSettingsArea.soundCheckService

    readonly property real cellSpacing: 2
    readonly property real cellWidth: (grid.width - cellSpacing) / 2
    readonly property real cellHeight: (grid.height - cellSpacing) / 2

    color: Qt.rgba(235 / 255, 239 / 255, 242 / 255, 1)

    // Recalls the preset for the current answers, after every recall asked for before.
    function recallPreset() {
        var key = Logic.presetKey(vocalPitchArea.selectedVocalPitchType, useCaseSettingsArea.selectedUseCase,
                                  microphoneArea.selectedMicrophoneType)
        return d.queue.request(key)
    }

    QtObject {
        id: d
        property var queue: new Logic.RecallQueue({
            mode: function () { return TKApplication.soundSettingsMode },
            recall: function (presetID) { return d.recall(presetID) },
            alert: function (title, text) { return d.alert(title, text) }
        })

        function presets() {
            return root.presetList ? root.presetList : AppServices.service("PresetList")
        }

        function recall(presetID) {
            var list = presets()
            if (!list || typeof list.recall !== "function")
                return Promise.reject(new Error("The preset list is not available."))
            return Promisify.promisify(list.recall).call(list, TK46ConnectionWatcher.currentDeviceID, presetID)
        }

        function alert(title, text) {
            // A recall that ends after the view has left its window (the program closing) has
            // nobody to tell, and an alert that cannot open would hold the queue for good.
            if (!root.Window.window)
                return Promise.resolve()
            recallAlert.titleText = title
            recallAlert.descriptionText = text
            return recallAlert.launch()
        }
    }

    Connections {
        target: TKApplication
        function onSoundSettingsModeChanged() { root.recallPreset() }
    }
    Connections {
        target: vocalPitchArea
        function onSelectedVocalPitchTypeChanged() { root.recallPreset() }
    }
    Connections {
        target: microphoneArea
        function onSelectedMicrophoneTypeChanged() { root.recallPreset() }
    }
    Connections {
        target: useCaseSettingsArea
        function onSelectedUseCaseChanged() { root.recallPreset() }
    }

    function sendScreenView() {
        AppServices.call("FirebaseAnalytics", "sendScreenViewEvent",
                         [AppServices.enumValue("FirebaseAnalytics", "Simple"), false])
    }
    onVisibleChanged: {
        if (visible)
            sendScreenView()
    }
    Component.onCompleted: {
        if (visible)
            sendScreenView()
    }

    Item {
        id: grid
        anchors.fill: parent
        anchors.leftMargin: RQScreen.safeAreaLeftMargin
        anchors.rightMargin: RQScreen.safeAreaRightMargin
        anchors.bottomMargin: RQScreen.safeAreaBottomMargin

        VocalPitchArea {
            id: vocalPitchArea
            objectName: "vocalPitchArea"
            x: 0
            y: 0
            width: root.cellWidth
            height: root.cellHeight
            backgroundColor: root.color
        }
        MicrophoneArea {
            id: microphoneArea
            objectName: "microphoneArea"
            x: root.cellWidth + root.cellSpacing
            y: 0
            width: root.cellWidth
            height: root.cellHeight
            backgroundColor: root.color
        }
        UseCaseSettingsArea {
            id: useCaseSettingsArea
            objectName: "useCaseSettingsArea"
            x: 0
            y: root.cellHeight + root.cellSpacing
            width: root.cellWidth
            height: root.cellHeight
            backgroundColor: root.color
        }
        SoundSettingsArea {
            id: soundSettingsArea
            objectName: "soundSettingsArea"
            x: root.cellWidth + root.cellSpacing
            y: root.cellHeight + root.cellSpacing
            width: root.cellWidth
            height: root.cellHeight
            backgroundColor: root.color
        }

        // The cell borders: a white cross whose four arms stop short of the edges and the centre.
        Canvas {
            id: cross
            anchors.fill: parent
            // A hidden canvas does not paint; the view starts hidden.
            onVisibleChanged: if (visible) requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                var cx = root.cellWidth + root.cellSpacing / 2
                var cy = root.cellHeight + root.cellSpacing / 2
                var gap = 14
                ctx.strokeStyle = "#ffffff"
                ctx.lineWidth = 2
                ctx.beginPath()
                ctx.moveTo(cx, gap)
                ctx.lineTo(cx, cy - gap)
                ctx.moveTo(cx, cy + gap)
                ctx.lineTo(cx, height - gap)
                ctx.moveTo(gap, cy)
                ctx.lineTo(cx - gap, cy)
                ctx.moveTo(cx + gap, cy)
                ctx.lineTo(width - gap, cy)
                ctx.stroke()
            }
        }
    }

    AlertWindow {
        id: recallAlert
        objectName: "recallAlert"
    }
}

import QtCore
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Qt.labs.settings
import Common
import QuickToolkit 1.0
import AudioKit 1.0
import SoundPadIO 1.0 as SoundPadIO
import TKController
import TKController.Shell
import TKController.Window
import TKController.Dialog
import TKController.Overlay as Overlays
import TKController.SoundPad.Controls as SoundPadControls
import TKController.SoundPad.AudioTrimEditor
import "qrc:/QuickGadget/Effects"
import "qrc:/QuickToolkit/promisify.js" as Promisify
import "qrc:/QuickToolkit/timeout.js" as Timeout

// Where a pad gets a new sound: import an audio file, listen to it, choose at most five seconds
// of it and send that to the mixer. Sending holds the sound pads' edit authority while the
// sound is written to the computer's pad store; the synchroniser then uploads it.
Popup {
    id: root

    property int targetPadIndex: -1
    property int padColorIndex: 0
    // The file dialog's component; tests give one that answers at once.
    property Component fileDialog: fileDialogComponent
    // The sample synchroniser's API and the pad-sound store; the application's unless given.
    property QtObject synchronizer: null
    property QtObject padSounds: null

    readonly property bool edited: d.edited
    readonly property bool sending: d.sending
    readonly property bool soundEditEnabled: !TK46ConnectionWatcher.online || watcher.idle
    readonly property alias editor: editor
    readonly property alias progressWindow: progressWindow
    readonly property alias alertWindow: alert
    readonly property alias closeConfirmWindow: closeConfirm
    readonly property alias modeControl: modeControl
    readonly property alias importButton: importButton
    readonly property alias sendButton: sendButton
    readonly property alias settings: settings
    readonly property var theme: TKControllerStyle.current.trimEditor.themes[PadParamTable.colorName(padColorIndex)]

    // Spelled as the screens have always connected to it.
    signal uploadCompleated()

    // Whoever opens it gives it the window's overlay as parent.
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: Math.min((parent ? parent.width : 1120) * 0.85, 1120)
    height: Math.min((parent ? parent.height : 800) * 0.85, 800)
    padding: 16

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
        NumberAnimation { property: "scale"; from: 0.2; to: 1; duration: 400; easing.type: Easing.OutBack }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
        NumberAnimation { property: "scale"; from: 1; to: 0.6; duration: 250 }
    }

    background: Item {
        RectShadow {
            anchors.fill: parent
            radius: 12
            steps: 6
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "#1C1C1E"
        }
    }

    Settings {
        id: settings
        category: "SoundEditWindow"
        property bool skipCloseConfirm: false
        property url dialogFolderPath: StandardPaths.writableLocation(StandardPaths.DownloadLocation)
    }

    PadStatusWatcher { id: watcher }

    AudioDecoder {
        id: decoder
        // Every pad sound is 48 kHz mono 16-bit.
        desiredFormat { sampleRate: 48000; channelCount: 1; sampleFormat: AudioFormat.Int16 }
        onFinished: (clip) => d.settleDecode(null, clip)
        onError: (message) => d.settleDecode(message, null)
        onProgressChanged: (progress) => {
            // Only steps worth drawing reach the window, to keep the GUI thread free.
            if (progress - d.shownDecodeProgress > 0.05 || (progress >= 1 && d.shownDecodeProgress < 1)) {
                d.shownDecodeProgress = progress
                progressWindow.progress = progress
            }
        }
    }

    QtObject {
        id: d
        property bool edited: false
        property bool sending: false
        // After a failed send the window stays for another try, even while the mixer still
        // reports the editing the send started.
        property bool keepOpen: false
        // The API while this window holds the edit authority, and whether the mixer went with it.
        property QtObject holder: null
        property bool authorityLost: false
        property int front: 0
        property real shownDecodeProgress: 0
        property var decodeSettle: null
        readonly property string folder: StandardPaths.writableLocation(StandardPaths.AppDataLocation)
                                         .toString() + "/temp/sound-edit-window"

        function fileUrl(index) { return folder + "/temp." + index + ".wav" }
        function frontUrl() { return fileUrl(front) }
        function backUrl() { return fileUrl(1 - front) }

        function settleDecode(error, clip) {
            var settle = decodeSettle
            decodeSettle = null
            if (settle)
                settle(error, clip)
        }

        function decode() {
            return new Promise(function (resolve, reject) {
                d.decodeSettle = function (error, clip) {
                    if (error)
                        reject(error)
                    else
                        resolve(clip)
                }
                decoder.start()
            })
        }

        function messageOf(e) {
            return e instanceof Error ? e.message : String(e)
        }
    }

    Component.onCompleted: NewPath.fromUrl(d.folder).mkdir()

    // ---- Opening and closing --------------------------------------------------------------

    onAboutToShow: {
        d.edited = false
        d.keepOpen = false
        var store = AppServices.service("PadSoundDataList")
        var clip = null
        try {
            var data = store ? store.fetch(root.targetPadIndex) : null
            clip = data ? SoundPadIO.Utils.toClip(data) : null
        } catch (e) {
            console.warn("[SoundEditWindow] the pad's sound could not be read:", e)
        }
        if (!clip || clip.frameCount === 0) {
            // An empty pad has nothing to edit: straight to choosing a file.
            Qt.callLater(root.chooseFile, true)
            return
        }
        if (!WaveWriter.writeFile(d.frontUrl(), clip)) {
            Qt.callLater(root.handleError, new Error("failed to write."))
            return
        }
        editor.load(d.frontUrl()).catch(root.handleError)
    }
    onAboutToHide: {
        decoder.stop()
        fileLauncher.exit()
    }
    onClosed: editor.initialize()
    onVisibleChanged: {
        if (visible)
            AppServices.call("FirebaseAnalytics", "sendScreenViewEvent",
                             [AppServices.enumValue("FirebaseAnalytics", "TrimEditor"), false])
    }

    // The mixer got busy or another party took the authority: nothing here may change the pad.
    onSoundEditEnabledChanged: {
        if (soundEditEnabled) {
            d.keepOpen = false
            return
        }
        if (!visible || d.sending || d.keepOpen || editor.loading)
            return
        decoder.stop()
        fileLauncher.exit()
        if (closeConfirm.visible)
            closeConfirm.rejected()
        if (alert.visible)
            alert.close()
        root.close()
    }

    function requestClose() {
        if (!d.edited || settings.skipCloseConfirm) {
            root.close()
            return
        }
        closeConfirm.dontShowAgainChecked = false
        closeConfirm.launch().then(function () {
            settings.skipCloseConfirm = closeConfirm.dontShowAgainChecked
            closeConfirm.close()
            root.close()
        }, function () {
            closeConfirm.close()
        })
    }

    // ---- Import -----------------------------------------------------------------------------

    // Asks for a file and imports it; a cancel closes the window when it opened for an empty pad.
    function chooseFile(closeOnCancel) {
        fileLauncher.chooseFile("").then(function (url) {
            settings.dialogFolderPath = NewPath.fromUrl(url).parent.url
            return root.importFile(url)
        }, function (e) {
            if (d.messageOf(e) === "dialog-unavailable")
                showAlert(DialogSupport.unavailableTitle(), DialogSupport.unavailableDescription(e))
            else if (closeOnCancel)
                root.close()
        })
    }

    function importFile(url) {
        progressWindow.cancelable = true
        progressWindow.open()
        d.shownDecodeProgress = 0
        return Promise.resolve().then(function () {
            decoder.source = url
            // Milliseconds; 31 minutes or more is refused before anything is decoded.
            if (decoder.duration >= 1860000)
                throw "audio-length-too-long"
            return d.decode()
        }).then(function (clip) {
            progressWindow.cancelable = false
            if (!WaveWriter.writeFile(d.backUrl(), clip))
                throw new Error("failed to write.")
            return Timeout.wait(1000)
        }).then(function () {
            if (!root.soundEditEnabled)
                throw "sound-edit-disabled"
            progressWindow.close()
            d.front = 1 - d.front
            return editor.load(d.frontUrl())
        }).then(function () {
            if (!root.soundEditEnabled)
                throw "sound-edit-disabled"
            d.edited = true
        }).catch(root.handleError)
    }

    function showAlert(title, description) {
        alert.titleText = title
        alert.descriptionText = description
        alert.launch()
    }

    function handleError(e) {
        progressWindow.close()
        var message = d.messageOf(e)
        if (message === "sound-edit-disabled")
            root.close()
        else if (message === "player-not-available")
            showAlert(qsTr("player-not-available"), "")
        else if (message === "user-rejected" || message === "operation cancelled")
            return
        else if (message === "audio-length-too-long")
            showAlert(qsTr("audio-length-too-long-title"), qsTr("audio-length-too-long-desc"))
        else
            showAlert(qsTr("invalid-format-title"), qsTr("invalid-format-desc"))
    }

    // ---- Send to TK -------------------------------------------------------------------------

    function sendToTK() {
        if (!editor.available || d.sending)
            return
        d.sending = true
        progressWindow.cancelable = false
        progressWindow.open()
        // Taken now: the clip and range must not follow the editor once the send starts.
        var clip = editor.clip
        var startFrame = clip.framesForDuration(editor.trimStartPosition)
        var endFrame = clip.framesForDuration(editor.trimEndPosition)
        var pad = root.targetPadIndex
        var api = root.synchronizer ? root.synchronizer : AppServices.service("AudioSampleSynchronizerAPI")
        var store = root.padSounds ? root.padSounds : AppServices.service("PadSoundDataList")
        d.holder = api
        d.authorityLost = false
        function release() {
            d.holder = null
            if (api)
                api.releaseEditAuthorityRequest()
        }
        // Without the synchroniser (no application around) the computer holds the authority.
        var authority = api ? Promisify.promisify(api.getEditAuthorityRequest).call(api) : Promise.resolve(true)
        authority.then(function (granted) {
            if (!granted)
                throw new Error("device-sync-failed")
            var trimmed = Trimmer.trim(clip, startFrame, endFrame - startFrame)
            var data = trimmed ? SoundPadIO.Utils.toSoundData(trimmed) : null
            // A store that cannot write keeps the pad's old sound and says so.
            if (!data || !store || !store.apply(pad, data))
                throw new Error("failed to write.")
            progressWindow.progress = 1.0
            return Timeout.wait(1000)
        }).then(function () {
            release()
            d.sending = false
            progressWindow.close()
            if (d.authorityLost) {
                // The sound is in the store, marked; the window keeps it in view.
                d.keepOpen = true
                showAlert(api.authorityLostMessage(), "")
                return
            }
            root.close()
            root.uploadCompleated()
        }).catch(function (e) {
            release()
            d.sending = false
            d.keepOpen = !root.soundEditEnabled
            progressWindow.close()
            showAlert(String(e), "")
        })
    }

    // ---- Layout -----------------------------------------------------------------------------

    contentItem: Item {
        TKSegmentedControl {
            id: modeControl
            objectName: "modeControl"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            width: 240
            height: 32
            model: ["Listen", "Trim"]
            currentIndex: editor.listenMode ? 0 : 1
            onActivated: (index) => {
                editor.mode = index === 0 ? AudioTrimEditor.Listen : AudioTrimEditor.Trim
                currentIndex = Qt.binding(function () { return editor.listenMode ? 0 : 1 })
            }
        }
        CloseButton {
            objectName: "closeButton"
            anchors.right: parent.right
            anchors.verticalCenter: modeControl.verticalCenter
            onClicked: root.requestClose()
        }

        AudioTrimEditor {
            id: editor
            objectName: "trimEditor"
            anchors.top: modeControl.bottom
            anchors.topMargin: 16
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: buttonRow.top
            anchors.bottomMargin: 16
            waveformViewBackgorundColor: "#212124"
            waveformBackgroundColor: "#2B2B2E"
            waveActiveColor: TKControllerStyle.current.trimEditor.waveActiveColor
            waveInactiveColor: TKControllerStyle.current.trimEditor.waveInactiveColor
            currentCursorColor: TKControllerStyle.current.trimEditor.currentCursorColor
            waveHighlightColor: root.theme.waveHighlightColor
            trimColor: root.theme.trimColor
            primaryTextStyle: TKControllerStyle.current.trimEditor.primaryText
            secondaryTextStyle: TKControllerStyle.current.trimEditor.secondaryText
            trimLengthMaximum.enabled: true
            trimLengthMaximum.value: 5000000

            onTrimStartPositionChanged: {
                if (!loading && root.visible)
                    d.edited = true
            }
            onTrimEndPositionChanged: {
                if (!loading && root.visible)
                    d.edited = true
            }
        }

        Item {
            id: buttonRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 52
            SoundPadControls.Button {
                id: importButton
                objectName: "importButton"
                anchors.left: parent.left
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                width: 150
                text: "Import File"
                icon.source: TKIcon.tinted("qrc:/TKController/SoundPad/icon_file_import.svg", "white")
                icon.width: 20
                icon.height: 20
                onClicked: root.chooseFile(false)
            }
            SoundPadControls.Button {
                id: sendButton
                objectName: "sendButton"
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                width: 150
                primary: true
                backgroundColor: "#932723"
                text: "Send to TK"
                enabled: editor.available && editor.trimMode && d.edited && !d.sending
                onClicked: root.sendToTK()
            }
        }

        Overlays.LoadingOverlay {
            anchors.fill: parent
            anchors.margins: -root.padding
            radius: 12
            visible: editor.loading
        }
    }

    ProgressWindow {
        id: progressWindow
        objectName: "soundEditProgressWindow"
        // Over the whole window, as the edit window itself.
        parent: root.parent
        progressBar.primaryColor: root.theme.trimColor
        onCancel: decoder.stop()
    }
    AlertWindow {
        id: alert
        objectName: "soundEditAlert"
    }
    Connections {
        target: d.holder
        ignoreUnknownSignals: true
        function onEditAuthorityLostSignal() { d.authorityLost = true }
    }
    ConfirmWindow {
        id: closeConfirm
        objectName: "soundEditCloseConfirm"
        titleText: qsTr("sound-edit-window-close-confirm")
        okText: qsTr("OK")
        cancelText: qsTr("Cancel")
        dontShowAgainVisible: true
    }

    DialogLauncher {
        id: fileLauncher
        dialogComponent: root.fileDialog
        qtFileDialog: true
    }
    Component {
        id: fileDialogComponent
        FileDialog {
            nameFilters: [qsTr("Audio files (*.wav *.flac *.mp3)")]
            fileMode: FileDialog.OpenFile
            currentFolder: settings.dialogFolderPath
        }
    }
}

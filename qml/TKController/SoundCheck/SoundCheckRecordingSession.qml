import QtQuick
import QtMultimedia
import AudioKit

// Records five seconds of the user's voice from the mixer's streaming input on the recording
// page, and plays them back in a loop on the playback page. The page in front sets the mode.
QtObject {
    id: root

    // The page in front; its recordMode and playMode decide the mode.
    property QtObject currentPage: null
    property url recordingFile
    // The length of a full recording, in milliseconds.
    property int recordingLength: 5000

    readonly property string mode: currentPage && currentPage.recordMode.enabled ? "mode_RecordMode"
                                  : currentPage && currentPage.playMode.enabled ? "mode_PlayMode"
                                  : "mode_Unconfigured"
    readonly property string state: root.d.state
    readonly property real progress: root.d.progress
    // The button's text in the present state, untranslated; controlTextTranslated is shown.
    readonly property string controlText: {
        switch (root.d.state) {
        case "state_ReadyToRecord": return QT_TR_NOOP("Start Rec")
        case "state_Recording": return QT_TR_NOOP("Stop")
        case "state_RecordFinished": return QT_TR_NOOP("Re-Rec")
        case "state_ReadyToPlay": return QT_TR_NOOP("Playback")
        case "state_Playing": return QT_TR_NOOP("Stop")
        default: return "***"
        }
    }
    readonly property string controlTextTranslated: qsTr(controlText)
    readonly property AudioRecorder recorder: AudioRecorder {
        // A capture that ends by itself (the device went) is a recording stopped early.
        onRecorderStateChanged: {
            if (recorderState !== AudioRecorder.RecordingState && root.d.state === "state_Recording") {
                root.d.progress = 0
                root.d.state = "state_ReadyToRecord"
            }
        }
        outputLocation: root.recordingFile
        audioFormat {
            sampleRate: 44100
            channelCount: 1
            sampleFormat: AudioFormat.Int16
        }
    }
    // Loops for ever on the default output.
    readonly property MediaPlayer player: MediaPlayer {
        loops: MediaPlayer.Infinite
        // Not every media backend loops by itself: one that stops at the end is started again.
        // The end is reported after the stop, so the stop is looked at once both are in.
        onPlaybackStateChanged: {
            if (playbackState === MediaPlayer.StoppedState && root.d.state === "state_Playing")
                Qt.callLater(root.d.stoppedWhilePlaying)
        }
        onErrorOccurred: (error, errorString) => {
            console.warn("sound check: the recording does not play:", errorString)
            root.d.playerFailed = true
            if (root.d.state === "state_Playing") {
                stop()
                root.d.state = "state_ReadyToPlay"
            }
        }
        audioOutput: AudioOutput {}
    }
    readonly property MediaDevices mediaDevices: MediaDevices {}

    // The button's action in the present state.
    function control() {
        switch (root.d.state) {
        case "state_ReadyToRecord":
        case "state_RecordFinished":
            root.d.progress = 0
            root.recorder.record()
            if (root.recorder.recorderState === AudioRecorder.RecordingState)
                root.d.state = "state_Recording"
            else
                console.warn("sound check: the recording did not start on", root.recorder.audioInput.description)
            break
        case "state_Recording":
            // A recording stopped early does not count.
            root.recorder.stop()
            root.d.progress = 0
            root.d.state = "state_ReadyToRecord"
            break
        case "state_ReadyToPlay":
            // A recording the player could not open is looked at again, and not played.
            if (root.d.playerFailed) {
                root.player.source = ""
                root.d.playerFailed = false
                root.player.source = root.recordingFile
                if (root.d.playerFailed)
                    break
            }
            // Playing first: a player that fails at once gives the state back.
            root.d.state = "state_Playing"
            root.player.play()
            break
        case "state_Playing":
            root.player.stop()
            root.d.state = "state_ReadyToPlay"
            break
        }
    }

    // The mixer's streaming input when the computer offers it, else the default input.
    function chooseInput() {
        var inputs = root.mediaDevices.audioInputs
        for (var i = 0; i < inputs.length; ++i) {
            var text = String(inputs[i].description)
            if (text.indexOf("TK46") >= 0 && (text.indexOf("2TR-1") >= 0 || text.indexOf("Streaming") >= 0))
                return inputs[i]
        }
        return root.mediaDevices.defaultAudioInput
    }

    function configure() {
        if (root.recorder.recorderState === AudioRecorder.RecordingState)
            root.recorder.stop()
        root.player.stop()
        root.player.source = ""
        root.d.progress = 0
        if (mode === "mode_RecordMode") {
            root.recorder.audioInput = chooseInput()
            root.d.state = "state_ReadyToRecord"
        } else if (mode === "mode_PlayMode") {
            root.player.audioOutput.device = root.mediaDevices.defaultAudioOutput
            root.d.playerFailed = false
            root.player.source = root.recordingFile
            root.d.state = "state_ReadyToPlay"
        } else {
            root.d.state = "state_Unconfigured"
        }
    }

    onModeChanged: configure()
    Component.onCompleted: configure()
    Component.onDestruction: {
        if (root.recorder.recorderState === AudioRecorder.RecordingState)
            root.recorder.stop()
        root.player.stop()
    }

    readonly property QtObject d: QtObject {
        property string state: "state_Unconfigured"
        property real progress: 0
        // The player reported an error since its source was last set.
        property bool playerFailed: false

        function stoppedWhilePlaying() {
            if (state !== "state_Playing" || root.player.playbackState !== MediaPlayer.StoppedState)
                return
            if (root.player.mediaStatus === MediaPlayer.EndOfMedia)
                root.player.play()
            else
                state = "state_ReadyToPlay"
        }
    }

    // While recording, follows the recorder and ends the recording after its full length.
    readonly property Timer progressTimer: Timer {
        interval: 20
        repeat: true
        running: root.d.state === "state_Recording"
        onTriggered: {
            var duration = root.recorder.duration
            root.d.progress = Math.min(duration / root.recordingLength, 1)
            if (duration > root.recordingLength) {
                root.recorder.stop()
                root.d.state = "state_RecordFinished"
            }
        }
    }
}

import QtQuick
import "SoundPadLogic.js" as SoundPadLogic
import Common
import ruvaka.rqframework
import TKController
import TKController.Shell

// Follows the mixer's sound-pad state: which state it is in, which pad it concerns, and while a
// pad sound is transferred, how far the transfer got.
Item {
    id: root

    readonly property int deviceStatus: d.deviceStatus
    readonly property string deviceStatusString: d.deviceStatusString
    readonly property int activePadIndex: d.activePadIndex
    readonly property int activePadIndexBits: d.activePadIndexBits
    readonly property int activePadIndexField: d.activePadIndexField
    readonly property real progress: d.progress
    readonly property alias interval: progressTimer.interval

    readonly property bool downloading: deviceStatus === SoundPadLogic.Downloading
    readonly property bool uploading: deviceStatus === SoundPadLogic.Uploading
    readonly property bool playing: deviceStatus === SoundPadLogic.Playing
    readonly property bool recording: deviceStatus === SoundPadLogic.Recording
    readonly property bool idle: deviceStatus === SoundPadLogic.Idle

    // Emitted once every property of one change is set.
    signal statusChanged()
    // Pressing a pad on the mixer (it starts playing) or arming it for recording selects it.
    signal padSelected(int pad)

    QtObject {
        id: d
        property int deviceStatus: SoundPadLogic.Uninitialize
        property string deviceStatusString: "Unknown"
        property int activePadIndex: -1
        property int activePadIndexBits: 0
        property int activePadIndexField: 0
        property real progress: 0
        property int lastValue: 0
        property int previousBits: 0

        function take(value) {
            if (value === lastValue)
                return
            lastValue = value
            var s = SoundPadLogic.decode(value)
            activePadIndex = s.activePadIndex
            activePadIndexBits = s.activePadIndexBits
            activePadIndexField = s.activePadIndexField
            progress = 0
            deviceStatusString = s.statusString
            deviceStatus = s.status
            root.statusChanged()
            var pad = SoundPadLogic.padSelectedBy(s.status, s.activePadIndexBits, previousBits, s.activePadIndex)
            previousBits = s.activePadIndexBits
            if (pad >= 0)
                root.padSelected(pad)
        }
    }

    RQIndexParamHandler {
        id: stateHandler
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: RQParamID.SNDPD_STATE
        onCurrentChanged: d.take(current)
    }
    // The handler may have read the mixer's state before this handler was connected.
    Component.onCompleted: d.take(stateHandler.current)

    Timer {
        id: progressTimer
        interval: 100
        repeat: true
        running: root.downloading || root.uploading
        onTriggered: {
            var api = AppServices.service("AudioSampleSynchronizerAPI")
            if (api)
                d.progress = api.progress()
        }
    }
}

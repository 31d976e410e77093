pragma Singleton
import QtQuick
import "SoundPadLogic.js" as SoundPadLogic

// The one blink every recording lamp follows, so that all lamps blink in step: toggling while a
// pad is armed or previewing, steadily on while recording.
Item {
    readonly property bool on: d.on

    QtObject {
        id: d
        property bool on: false
    }

    PadStatusWatcher {
        id: watcher
        onDeviceStatusChanged: {
            if (deviceStatus === SoundPadLogic.RecArming)
                d.on = false
            else if (deviceStatus === SoundPadLogic.Recording)
                d.on = true
        }
    }

    Timer {
        interval: 500
        repeat: true
        running: watcher.deviceStatus === SoundPadLogic.RecArming
                 || watcher.deviceStatus === SoundPadLogic.Previewing
        onTriggered: d.on = !d.on
    }
}

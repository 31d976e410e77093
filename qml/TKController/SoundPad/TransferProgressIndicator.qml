import QtQuick
import TKController.Overlay

// The progress of a pad transfer. It starts at the transfer's progress as it appears and then
// moves smoothly; the 0 and 1 a transfer reports at its ends are not shown, so the ring never
// jumps back or fills before it disappears.
ProgressIndicator {
    id: root

    property real sourceProgress: 0
    property bool shown: false

    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 500 } }

    progress: 0
    progressInterpolateDutarion: 1000

    onShownChanged: {
        if (!shown)
            return
        progressInterpolateDutarion = 0
        progress = sourceProgress
        progressInterpolateDutarion = 1000
    }
    onSourceProgressChanged: {
        if (shown && sourceProgress !== 0 && sourceProgress !== 1)
            progress = sourceProgress
    }
}

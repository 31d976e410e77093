import QtQuick
import TKController

// The recording lamp: blinks while its pad is armed or previewing, steady while recording.
Rectangle {
    width: 15
    height: 15
    radius: width / 2
    color: TKControllerStyle.current.colors.recording
    opacity: RecBlinkStatus.on ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 100 } }
}

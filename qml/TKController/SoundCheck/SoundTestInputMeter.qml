import QtQuick
import Common
import ruvaka.rqframework
import TKController

// Channel 1's level after its fader as three bars, "Low", "Good" and "Too Loud", each filling
// within its own band of the normalised level.
Item {
    id: root

    property string deviceID: TK46ConnectionWatcher.currentDeviceID
    readonly property real level: handler.level
    // Band edges in the normalised level: -41 dB and -6 dB.
    readonly property var bands: [
        { name: "low", text: qsTr("Low"), from: 0, to: 8 / 51, color: "#feec3a" },
        { name: "good", text: qsTr("Good"), from: 8 / 51, to: 39 / 51, color: "#26ac49" },
        { name: "tooLoud", text: qsTr("Too Loud"), from: 39 / 51, to: 1, color: "#e7625e" }
    ]

    // Full above the band, empty below it, in proportion within it.
    function bandFill(level, from, to) {
        if (level <= from)
            return 0
        if (level >= to)
            return 1
        return (level - from) / (to - from)
    }

    implicitWidth: 230
    implicitHeight: 42

    RQMeterDataHandler {
        id: handler
        deviceID: root.deviceID
        meterID: RQMeterID.Input_Ch1_Post_Fader
        updateTimer: TimerPool.meterTimerDefault
    }

    Row {
        anchors.fill: parent
        spacing: 4
        Repeater {
            model: root.bands
            Column {
                required property var modelData
                objectName: "band_" + modelData.name
                readonly property real fill: root.bandFill(root.level, modelData.from, modelData.to)
                width: (root.width - 8) / 3
                spacing: 4
                Rectangle {
                    width: parent.width
                    height: 16
                    radius: 2
                    color: "#33ffffff"
                    Rectangle {
                        height: parent.height
                        radius: parent.radius
                        width: Math.round(parent.width * parent.parent.fill)
                        color: modelData.color
                    }
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData.text
                    font: TKControllerStyle.current.soundCheck.inputMeterText.font
                    color: TKControllerStyle.current.soundCheck.inputMeterText.color
                    elide: Text.ElideRight
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic

// The voice-range slider: three stops on a white track and a red knob that glides between
// them. The value changes only when the knob is let go.
Slider {
    id: root

    readonly property real knobSize: 80

    implicitWidth: 380
    implicitHeight: knobSize
    padding: 0
    from: 0
    to: 2
    value: 1
    stepSize: 1
    snapMode: Slider.SnapAlways
    live: false
    focusPolicy: Qt.StrongFocus

    background: Item {
        x: root.leftPadding
        y: root.topPadding
        width: root.availableWidth
        height: root.availableHeight

        Item {
            id: track
            readonly property real inset: root.knobSize / 2 - 12
            anchors.fill: parent

            SoftShadow {
                x: line.x
                y: line.y
                width: line.width
                height: line.height
                offsetY: 4
                spread: 8
                cornerRadius: 2
                color: "#40000000"
            }
            Repeater {
                model: 3
                SoftShadow {
                    required property int index
                    x: track.inset + index * (track.width - 2 * track.inset - 24) / 2
                    y: (track.height - 24) / 2
                    width: 24
                    height: 24
                    offsetY: 4
                    spread: 8
                    cornerRadius: 7
                    color: "#40000000"
                }
            }
            Rectangle {
                id: line
                x: track.inset + 12
                width: track.width - 2 * track.inset - 24
                height: 4
                anchors.verticalCenter: parent.verticalCenter
                color: "#ffffff"
            }
            Repeater {
                model: 3
                RectShape {
                    required property int index
                    x: track.inset + index * (track.width - 2 * track.inset - 24) / 2
                    y: (track.height - 24) / 2
                    width: 24
                    height: 24
                    curve: 3
                }
            }
        }
    }

    handle: Item {
        id: knob
        x: root.leftPadding + root.visualPosition * (root.availableWidth - width)
        y: root.topPadding + (root.availableHeight - height) / 2
        width: root.knobSize
        height: root.knobSize
        Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

        SoftShadow {
            anchors.fill: parent
            anchors.margins: 4
            offsetY: 4
            spread: 8
            cornerRadius: width * 0.3
            color: "#30ff0000"
        }
        RectShape {
            anchors.fill: parent
            curve: 6
            state: redGradietionState
        }
        RectShape {
            anchors.centerIn: parent
            width: 12
            height: 12
            curve: 1
        }

        PressAnimation { target: knob; pressed: root.pressed }
    }
}

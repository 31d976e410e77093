import QtQuick
import Common
import ruvaka.rqframework

// The value balloon above a slider's handle, showing the parameter's text form.
Item {
    id: root

    property string deviceID: ""
    property int paramID: RQParamID.InvalidID
    property bool shown: false
    readonly property string text: textHandler.text

    width: 80
    height: 36
    x: parent ? (parent.width - width) / 2 : 0
    y: -(height + 20)
    opacity: 0
    visible: opacity > 0
    z: 100

    states: State {
        name: "shown"
        when: root.shown
        PropertyChanges { root.opacity: 1 }
    }
    transitions: [
        Transition {
            to: "shown"
            NumberAnimation { property: "opacity"; duration: 200; easing.type: Easing.OutCubic }
        },
        Transition {
            from: "shown"
            NumberAnimation { property: "opacity"; duration: 1000; easing.type: Easing.OutBack }
        }
    ]

    RQTextParamHandler {
        id: textHandler
        deviceID: root.deviceID
        paramID: root.paramID
    }

    // Soft shadow: a few wider, fainter bodies behind the balloon.
    Repeater {
        model: 4
        Rectangle {
            x: -index - 1
            y: -index - 1 + 2
            width: root.width + 2 * (index + 1)
            height: root.height + 2 * (index + 1)
            radius: 5 + index + 1
            color: Qt.rgba(0, 0, 0, 0.05)
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 5
        color: "white"
    }
    Canvas {
        id: arrow
        width: 15
        height: 20
        anchors.top: parent.bottom
        anchors.topMargin: -1
        anchors.horizontalCenter: parent.horizontalCenter
        onPaint: {
            var c = getContext("2d")
            c.reset()
            c.fillStyle = "white"
            c.beginPath()
            c.moveTo(0, 0)
            c.lineTo(width, 0)
            c.lineTo(width / 2, 8)
            c.closePath()
            c.fill()
        }
    }
    Text {
        anchors.centerIn: parent
        text: root.text
        color: "black"
        font.family: TKStyle.current.text.font.family
        font.pixelSize: 18
        font.bold: true
    }
}

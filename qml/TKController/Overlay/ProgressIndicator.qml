import QtQuick
import Common

// A small dark box with a progress ring, and an optional text with growing dots below it.
Rectangle {
    id: root

    property alias progress: ring.value
    property alias progressInterpolateDutarion: ring.animationDuration
    property string text
    property var textStyle: ({ color: "#ffffff", font: TKStyle.current.text.font })

    implicitWidth: 60
    implicitHeight: 60
    radius: 5
    color: "#7C000000"

    CircularProgressBar {
        id: ring
        anchors.centerIn: parent
        size: Math.round(root.width * 0.8)
        lineWidth: 3
        value: 0.7
    }

    Row {
        anchors.top: parent.bottom
        anchors.topMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.text !== ""
        Text {
            text: root.text
            color: root.textStyle.color
            font: root.textStyle.font
        }
        Text {
            id: dots
            width: 20
            color: root.textStyle.color
            font: root.textStyle.font
            Timer {
                interval: 250
                repeat: true
                running: root.visible && root.text !== ""
                onTriggered: dots.text = dots.text.length >= 3 ? "" : dots.text + "."
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Common
import TKController

// A button drawn as an outline.
Button {
    id: root

    property color color: "white"
    property TextStyle textStyle: TKControllerStyle.current.texts.buttonNormal

    implicitHeight: 30
    implicitWidth: Math.max(100, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: 12
    rightPadding: 12
    opacity: enabled ? 1 : 0.5
    font: textStyle.font

    Keys.onPressed: (event) => { if (event.key === Qt.Key_Space) event.accepted = true }
    Keys.onReleased: (event) => { if (event.key === Qt.Key_Space) event.accepted = true }

    contentItem: Text {
        text: root.text
        font: root.font
        color: root.color
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        color: "transparent"
        radius: 8
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "transparent"
            border.width: 1
            border.color: root.color
            opacity: 0.5
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#40000000"
            visible: root.down
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Common

// A small outlined button of the developer tools.
Button {
    id: root

    property color color: "#ffffff"

    focusPolicy: Qt.NoFocus
    leftPadding: 10
    rightPadding: 10
    topPadding: 4
    bottomPadding: 4
    opacity: enabled ? 1 : 0.4
    contentItem: Text {
        text: root.text
        color: root.color
        font.family: TKStyle.current.text.font.family
        font.pixelSize: 13
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 4
        color: root.down ? "#40ffffff" : "transparent"
        border.width: 1
        border.color: root.color
    }
}

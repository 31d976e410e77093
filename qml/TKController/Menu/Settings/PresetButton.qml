import QtQuick
import QtQuick.Controls.Basic
import Common
import TKController.Effect

// A round preset button in its LED colour; a white ring marks the selected one.
Button {
    id: root

    property color color: "#ffffff"

    width: 105
    height: 105
    padding: 0
    focusPolicy: Qt.NoFocus

    contentItem: Text {
        text: root.text
        color: root.color
        font.family: TKStyle.current.text.font.family
        font.pixelSize: 32
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 3
            border.color: "#ffffff"
            visible: root.checked
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 5
            radius: width / 2
            color: "#1a1a1a"
            border.width: 4
            border.color: root.color
            PressedEffect {
                radius: parent.radius
                visible: root.down
            }
        }
    }
}

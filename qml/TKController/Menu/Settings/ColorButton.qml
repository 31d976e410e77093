import QtQuick
import QtQuick.Controls.Basic
import TKController.Effect

// One LED colour to choose; a white outline marks the current one.
Button {
    id: root

    property color color: "#ffffff"

    width: 75
    height: 75
    padding: 0
    focusPolicy: Qt.NoFocus
    contentItem: Item {}
    background: Rectangle {
        radius: 4
        color: root.color
        border.width: root.checked ? 3 : 0
        border.color: "#ffffff"
        PressedEffect {
            radius: parent.radius
            visible: root.down
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic as Basic

// A round button showing an icon; its white background shows on hover and more while pressed.
Basic.Button {
    id: root

    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    icon.width: 24
    icon.height: 24
    icon.color: "#ffffff"
    scale: pressed ? 0.9 : 1
    Behavior on scale { NumberAnimation { duration: 100 } }

    contentItem: Item {
        Image {
            anchors.centerIn: parent
            source: root.icon.source
            width: root.icon.width
            height: root.icon.height
            sourceSize: Qt.size(width, height)
        }
    }
    background: Rectangle {
        radius: width / 2
        color: "#ffffff"
        opacity: root.pressed ? 0.3 : root.hovered ? 0.1 : 0
    }
}

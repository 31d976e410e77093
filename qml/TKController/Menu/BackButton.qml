import QtQuick
import QtQuick.Controls.Basic
import TKController.Icon

// The arrow that leads back to the previous list.
Button {
    id: root

    implicitWidth: 50
    implicitHeight: 50
    padding: 0
    focusPolicy: Qt.NoFocus
    background: Item {}
    contentItem: Item {
        IconSVG {
            anchors.centerIn: parent
            source: "qrc:/TKController/Menu/back_arrow.svg"
            size: 37
            color: root.down ? "#c0c0c0" : "#ffffff"
        }
    }
}

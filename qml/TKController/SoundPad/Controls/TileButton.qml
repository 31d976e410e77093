import QtQuick
import QtQuick.Controls.Basic as Basic
import Common

// A flat text button with a faint background on hover.
Basic.Button {
    id: root

    property color textColor: "#ffffff"
    property int pixelSize: 16

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    padding: 8
    scale: pressed ? 0.95 : 1
    Behavior on scale { NumberAnimation { duration: 100 } }

    contentItem: Text {
        text: root.text
        color: root.textColor
        opacity: root.enabled ? 1 : 0.4
        font.family: TKStyle.current.text.font.family
        font.pixelSize: root.pixelSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 5
        color: "#ffffff"
        opacity: root.hovered ? 0.08 : 0
    }
}

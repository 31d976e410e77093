import QtQuick
import QtQuick.Controls.Basic
import Common

// A pill-shaped two-state button.
Button {
    id: root

    checkable: true
    implicitWidth: Math.max(50, implicitContentWidth + leftPadding + rightPadding)
    topPadding: 5
    bottomPadding: 5
    leftPadding: 12
    rightPadding: 12
    font: TKStyle.current.text.font
    opacity: enabled ? 1 : 0.5

    onPressed: root.forceActiveFocus()
    Keys.onPressed: (event) => { if (event.key === Qt.Key_Space) event.accepted = true }
    Keys.onReleased: (event) => { if (event.key === Qt.Key_Space) event.accepted = true }

    contentItem: Text {
        text: root.text
        font: root.font
        color: root.checked ? "black" : "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: height / 2
        color: root.checked ? "white" : "#888888"
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#40000000"
            visible: root.down
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import TKController
import TKController.Icon

// One entry of the menu's lists: plain text on the list's background; the checked entry
// shows a white bar at its left edge and its text moves right.
Button {
    id: root

    property url iconSource
    property int iconSize: 10
    readonly property color tint: {
        var c = root.checked ? Qt.color("#ffffff") : Qt.color("#9D9D9D")
        return root.down ? Qt.darker(c, 2) : c
    }

    implicitWidth: 200
    implicitHeight: 50
    padding: 0
    focusPolicy: Qt.NoFocus
    opacity: enabled ? 1 : 0.35

    background: Item {}

    contentItem: Item {
        Rectangle {
            id: bar
            width: 4
            height: parent.height
            color: "#ffffff"
            opacity: root.checked ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        }
        Row {
            x: root.checked ? 14 + 14 : 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: TKControllerStyle.current.menu.listItem.text.font
                color: root.tint
            }
            IconSVG {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.iconSource != ""
                source: root.iconSource
                size: root.iconSize
                color: root.tint
            }
        }
    }
}

import QtQuick
import Common

// A label with a parameter switch at the right.
TableRowPlain {
    id: root

    property alias text: label.text
    readonly property alias labelText: label
    readonly property alias switchControl: control

    contentItem: Item {
        Text {
            id: label
            anchors.left: parent.left
            anchors.right: control.left
            anchors.verticalCenter: parent.verticalCenter
            font: root.textStyle.font
            color: root.textStyle.color
            elide: Text.ElideRight
        }
        TKSwitch {
            id: control
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}

import QtQuick
import Common

// A label with a segmented control at the right.
TableRowPlain {
    id: root

    property alias text: label.text
    readonly property alias labelText: label
    readonly property alias segmentedControl: control

    contentItem: Item {
        Text {
            id: label
            anchors.left: parent.left
            anchors.right: control.left
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            font: root.textStyle.font
            color: root.textStyle.color
            elide: Text.ElideRight
        }
        TKSegmentedControl {
            id: control
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 240
            height: 31
        }
    }
}

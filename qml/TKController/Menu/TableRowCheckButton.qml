import QtQuick
import QtQuick.Controls.Basic
import TKController
import TKController.Icon

// A checkable row with a check mark at the right while checked.
TableRowButton {
    id: root

    readonly property alias labelText: label

    checkable: true
    contentItem: Item {
        Text {
            id: label
            anchors.left: parent.left
            anchors.right: check.left
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: root.textStyle.font
            color: root.checked ? root.backgorundColor : root.textStyle.color
            elide: Text.ElideRight
        }
        IconSVG {
            id: check
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/TKController/Menu/check.svg"
            size: 23
            color: "#000000"
            visible: root.checked
        }
    }
}

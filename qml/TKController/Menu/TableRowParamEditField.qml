import QtQuick
import Common

// A label with a parameter's edit field at the right.
TableRowPlain {
    id: root

    property alias text: label.text
    property real textboxLength: 65
    readonly property alias labelText: label
    readonly property alias paramEditField: field

    contentItem: Item {
        Text {
            id: label
            anchors.left: parent.left
            anchors.right: field.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            font: root.textStyle.font
            color: root.textStyle.color
            elide: Text.ElideRight
        }
        ParamEditField {
            id: field
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: root.textboxLength
            height: 31
            textMaximumLength: 10
            font: root.textStyle.font
            color: root.textStyle.color
        }
    }
}

import QtQuick
import Common

// A parameter slider across the row with the value's edit field at its end.
TableRowPlain {
    id: root

    property string titleText
    property real textboxLength: 65
    readonly property alias slider: control
    readonly property alias paramEditField: field

    contentItem: Item {
        TKSlider {
            id: control
            anchors.left: parent.left
            anchors.right: field.left
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
        }
        ParamEditField {
            id: field
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: root.textboxLength
            height: 31
            deviceID: control.deviceID
            paramID: control.paramID
            font: root.textStyle.font
            color: root.textStyle.color
        }
    }
}

import QtQuick
import TKController

// A centred row of mutually exclusive answer buttons, each with its label 8 below it.
// `answers` holds { value, icon, label }; a click reports its value through chosen().
Row {
    id: root

    property var answers: []
    property string selected: ""
    readonly property var labelStyle: TKControllerStyle.current.simpleMode.labelText

    signal chosen(string value)

    spacing: 32

    Repeater {
        model: root.answers
        Item {
            id: cell
            required property var modelData
            width: 100
            height: 100
            TKButton {
                objectName: "answer_" + cell.modelData.value
                anchors.fill: parent
                iconSource: cell.modelData.icon
                checked: root.selected === cell.modelData.value
                onClicked: root.chosen(cell.modelData.value)
            }
            Text {
                anchors.top: parent.bottom
                anchors.topMargin: 8
                anchors.horizontalCenter: parent.horizontalCenter
                text: cell.modelData.label
                font: root.labelStyle.font
                color: root.labelStyle.color
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Common

// The dialogs' single-line text field.
TextField {
    id: root

    font: TKStyle.current.text.font
    color: TKStyle.current.text.color
    selectedTextColor: "white"
    placeholderTextColor: Qt.darker("white", 2)
    selectByMouse: true
    leftPadding: 8
    rightPadding: 8

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 30
        color: "transparent"
        radius: 8
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? "#BF0067F4" : "white"
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Common
import TKController

// A row that is a button; checked, it turns white with its text in the row colour.
Button {
    id: root

    property TextStyle textStyle: TKControllerStyle.current.menu.tableText
    property color backgorundColor: "#101216"

    implicitHeight: 45
    leftPadding: 25
    rightPadding: 25
    topPadding: 6
    bottomPadding: 6
    focusPolicy: Qt.NoFocus
    opacity: enabled ? 1 : 0.4

    contentItem: Text {
        text: root.text
        font: root.textStyle.font
        color: root.checked ? root.backgorundColor : root.textStyle.color
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        color: root.checked ? "#ffffff" : root.backgorundColor
        Rectangle {
            anchors.fill: parent
            color: "#40000000"
            visible: root.down
        }
    }
}

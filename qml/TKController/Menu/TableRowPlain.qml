import QtQuick
import QtQuick.Controls.Basic
import Common
import TKController

// The pane every row of the menu pages is built on.
Pane {
    id: root

    property TextStyle textStyle: TKControllerStyle.current.menu.tableText
    property color backgorundColor: "#101216"
    property real radius: 0

    implicitHeight: 45
    leftPadding: 25
    rightPadding: 25
    topPadding: 6
    bottomPadding: 6
    opacity: enabled ? 1 : 0.4
    background: Rectangle {
        color: root.backgorundColor
        radius: root.radius
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Common

// A check box with the base text font and a drawn tick.
CheckBox {
    id: root

    font: TKStyle.current.text.font
    spacing: 8

    indicator: Rectangle {
        implicitWidth: 26
        implicitHeight: 26
        x: root.leftPadding
        y: root.topPadding + (root.availableHeight - height) / 2
        radius: 3
        color: "#f4f4f4"
        border.color: "#202020"
        CheckMark {
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            anchors.leftMargin: 2
            anchors.rightMargin: 2
            color: "#40c040"
            lineWidth: 3
            visible: root.checked
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#30000000"
            visible: root.down
        }
    }

    contentItem: Text {
        leftPadding: root.indicator.width + root.spacing
        text: root.text
        font: root.font
        color: TKStyle.current.text.color
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }
}

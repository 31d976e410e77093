import QtQuick
import QtQuick.Controls.Basic
import Common
import TKController

// The dialogs' button.
Button {
    id: root

    property TextStyle textStyle: TKControllerStyle.current.modal.body.text

    opacity: enabled ? 1 : 0.5
    font: textStyle.font

    contentItem: Text {
        text: root.text
        font: root.font
        color: root.textStyle.color
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitWidth: 100
        implicitHeight: 35
        radius: 4
        color: "#606060"
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#30000000"
            visible: root.down
        }
    }
}

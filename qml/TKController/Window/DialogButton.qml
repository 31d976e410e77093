import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls as QQC
import TKController

// A dialog answer button; it never takes focus, so the window's keys keep working.
Button {
    id: root

    property var textStyle: TKControllerStyle.current.modal.body.text

    focusPolicy: Qt.NoFocus
    implicitWidth: 100
    implicitHeight: 35
    opacity: enabled ? 1 : 0.5

    contentItem: Text {
        text: root.text
        font: root.textStyle.font
        color: root.textStyle.color
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 4
        color: "#606060"
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: "#30000000"
            visible: root.down
        }
    }
}

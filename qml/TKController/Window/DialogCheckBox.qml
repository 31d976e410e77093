import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls as QQC
import TKController

// The "Don't show this again" box of the question windows.
CheckBox {
    id: root

    property var textStyle: TKControllerStyle.current.modal.body.text

    focusPolicy: Qt.NoFocus
    spacing: 8
    padding: 0

    indicator: Rectangle {
        implicitWidth: 18
        implicitHeight: 18
        x: root.leftPadding
        y: (root.height - height) / 2
        radius: 3
        color: root.checked ? "#ffffff" : "transparent"
        border.width: 1
        border.color: "#ffffff"
        Text {
            anchors.centerIn: parent
            text: "\u2713"
            visible: root.checked
            color: "#000000"
            font.pixelSize: 14
            font.bold: true
        }
    }
    contentItem: Text {
        leftPadding: root.indicator.width + root.spacing
        text: root.text
        font.family: root.textStyle.font.family
        font.pointSize: root.textStyle.font.pointSize
        color: root.textStyle.color
        verticalAlignment: Text.AlignVCenter
    }
}

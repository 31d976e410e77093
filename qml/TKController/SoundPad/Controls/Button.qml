import QtQuick
import QtQuick.Controls.Basic as Basic
import Common

// A round-ended text button; `primary` draws a ring around it in its own colour.
Basic.Button {
    id: root

    property bool primary: false
    property color backgroundColor: "#3A3A3C"
    property color textColor: "#ffffff"

    implicitHeight: 40
    implicitWidth: Math.max(100, contentItem.implicitWidth + 40)
    focusPolicy: Qt.NoFocus
    opacity: !enabled || pressed ? 0.5 : 1

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: root.icon.source
                width: root.icon.width
                height: root.icon.height
                sourceSize: Qt.size(width, height)
                visible: source != ""
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                color: root.textColor
                font.family: TKStyle.current.text.font.family
                font.pixelSize: 16
            }
        }
    }

    background: Item {
        implicitHeight: 40
        Rectangle {
            anchors.fill: parent
            anchors.margins: -6
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: root.backgroundColor
            visible: root.primary
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: root.backgroundColor
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Common

// A framed panel whose body folds away under its header.
Pane {
    id: root

    property string title
    property Item body: null
    property bool collapsed: true
    property color borderColor: "#bdbdbd"
    readonly property alias header: header

    padding: 12
    background: Rectangle {
        color: "transparent"
        radius: 5
        border.width: 1
        border.color: root.borderColor
    }

    onBodyChanged: {
        if (body) {
            body.parent = bodyArea
            body.width = Qt.binding(() => bodyArea.width)
        }
    }

    contentItem: Item {
        implicitWidth: header.implicitWidth
        implicitHeight: header.height + (root.collapsed ? 0 : bodyArea.height + 12)

        Item {
            id: header
            width: parent.width
            height: 42
            implicitWidth: arrow.width + titleText.implicitWidth + 12
            Text {
                id: arrow
                anchors.verticalCenter: parent.verticalCenter
                text: ">"
                color: "#ffffff"
                font.family: TKStyle.current.text.font.family
                font.pixelSize: 16
                font.bold: true
                rotation: root.collapsed ? 0 : 90
                Behavior on rotation { NumberAnimation { duration: 200 } }
            }
            Text {
                id: titleText
                anchors.left: arrow.right
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                color: "#ffffff"
                font.family: TKStyle.current.text.font.family
                font.pixelSize: 16
                font.bold: true
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: root.borderColor
                visible: !root.collapsed
            }
            Button {
                objectName: "collapseButton"
                anchors.fill: parent
                focusPolicy: Qt.NoFocus
                background: Item {}
                contentItem: Item {}
                onClicked: root.collapsed = !root.collapsed
            }
        }
        Item {
            id: bodyArea
            y: header.height + 12
            width: parent.width
            height: root.body ? root.body.implicitHeight : 0
            visible: !root.collapsed
        }
    }
}

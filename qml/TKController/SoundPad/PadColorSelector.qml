import QtQuick
import QtQuick.Controls.Basic
import TKController
import "qrc:/QuickGadget/Shapes"

// Chooses one of the six pad colours: the current one as a small pad, the others in a pop-up
// grid. The keyboard never changes the choice.
ComboBox {
    id: root

    implicitWidth: 70
    implicitHeight: 35
    model: PadParamTable.padColorTable
    focusPolicy: Qt.NoFocus

    readonly property var padColors: TKControllerStyle.current.colors.padColors

    function colorOf(index) {
        return padColors[PadParamTable.colorName(index)]
    }

    Keys.onPressed: (event) => {
        if ([Qt.Key_Space, Qt.Key_Up, Qt.Key_Down, Qt.Key_Return, Qt.Key_Enter].indexOf(event.key) >= 0)
            event.accepted = true
    }

    background: Rectangle {
        radius: 5
        color: "transparent"
        border.width: 1
        border.color: "#ffffff"
    }
    contentItem: Item {
        PadButton {
            objectName: "currentColor"
            anchors.verticalCenter: parent.verticalCenter
            x: 8
            width: 22
            height: 22
            enabled: false
            color: root.colorOf(root.currentIndex)
        }
    }
    indicator: Triangle {
        x: root.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 6
        rotation: 180
        color: "#ffffff"
    }

    popup: Popup {
        y: root.height + 8
        x: (root.width - width) / 2
        padding: 10
        width: 3 * 50 + 2 * 10 + 2 * padding
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 } }
        background: Item {
            Triangle {
                anchors.bottom: panel.top
                anchors.horizontalCenter: panel.horizontalCenter
                width: 16
                height: 8
                color: "#60656b"
            }
            Rectangle {
                id: panel
                anchors.fill: parent
                radius: 5
                color: "#60656b"
            }
        }
        contentItem: Grid {
            columns: 3
            spacing: 10
            Repeater {
                model: PadParamTable.padColorTable.length
                PadButton {
                    required property int index
                    objectName: "colorChoice" + index
                    width: 50
                    height: 50
                    color: root.colorOf(index)
                    checked: index === root.highlightedIndex || (root.highlightedIndex < 0 && index === root.currentIndex)
                    onClicked: {
                        root.currentIndex = index
                        root.activated(index)
                        root.popup.close()
                    }
                }
            }
        }
    }
}

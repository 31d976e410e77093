import QtQuick
import QtQuick.Controls.Basic
import "qrc:/QuickGadget/Effects"

// A sound pad as the mixer shows it: a rounded tile in the pad's colour, framed in white while
// checked and darkened while pressed.
AbstractButton {
    id: root

    property color color: "#bd91f0"

    implicitWidth: 100
    implicitHeight: 100
    focusPolicy: Qt.NoFocus
    onClicked: forceActiveFocus()

    background: Item {
        RectShadow {
            anchors.fill: parent
            radius: 5
            steps: 4
            opacity: 0.6
        }
        Rectangle {
            anchors.fill: parent
            radius: 5
            gradient: Gradient {
                GradientStop { position: 0; color: root.color }
                GradientStop { position: 1; color: Qt.darker(root.color, 1.2) }
            }
            border.width: root.checked ? 2 : 0
            border.color: "#ffffff"
        }
        Rectangle {
            anchors.fill: parent
            radius: 5
            color: "#40000000"
            visible: root.down
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Common

// An answer button of simple mode: a soft rounded square with an icon, red when chosen.
Button {
    id: root

    property url iconSource

    implicitWidth: 144
    implicitHeight: 144
    padding: 0
    focusPolicy: Qt.StrongFocus
    onClicked: forceActiveFocus()

    background: Item {
        SoftShadow {
            anchors.fill: parent
            cornerRadius: width * 0.3
            spread: 16
            color: root.checked ? "#80e7736e" : "#30000000"
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        RectShape {
            anchors.fill: parent
            curve: 8
            state: root.checked ? redGradietionState : whiteGradiationState
        }
    }

    // Both tints are loaded once and cross-faded, so the icon's colour change takes 200 ms too.
    contentItem: Item {
        Image {
            anchors.centerIn: parent
            width: 54
            height: 54
            sourceSize: Qt.size(54, 54)
            source: root.iconSource.toString() === "" ? "" : TKIcon.tinted(root.iconSource, "#505760")
            opacity: root.checked ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
        Image {
            anchors.centerIn: parent
            width: 54
            height: 54
            sourceSize: Qt.size(54, 54)
            source: root.iconSource.toString() === "" ? "" : TKIcon.tinted(root.iconSource, "#ffffff")
            opacity: root.checked ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
    }

    PressAnimation { target: root; pressed: root.pressed }
}

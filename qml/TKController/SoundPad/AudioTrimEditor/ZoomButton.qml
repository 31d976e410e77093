import QtQuick
import QtQuick.Controls

// A small minus or plus button of the zoom controls.
AbstractButton {
    id: root

    property bool plus: false
    property color color: "#585858"

    implicitWidth: 24
    implicitHeight: 24
    focusPolicy: Qt.NoFocus

    contentItem: Item {
        opacity: root.pressed ? 0.6 : 1
        Rectangle {
            anchors.centerIn: parent
            width: 14
            height: 2
            color: root.color
        }
        Rectangle {
            visible: root.plus
            anchors.centerIn: parent
            width: 2
            height: 14
            color: root.color
        }
    }
}

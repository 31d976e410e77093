import QtQuick

// A dark cover that swallows pointer input and hover while shown.
Rectangle {
    id: root

    color: "#70000000"
    visible: false
    opacity: visible ? 1 : 0

    Behavior on opacity { NumberAnimation { duration: 500 } }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }
}

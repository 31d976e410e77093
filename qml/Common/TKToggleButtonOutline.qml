import QtQuick

// The outlined pill: white when checked, transparent otherwise.
TKToggleButton {
    id: root

    background: Rectangle {
        radius: height / 2
        color: root.checked ? "white" : "transparent"
        border.width: 1
        border.color: "white"
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#40000000"
            visible: root.down
        }
    }
}

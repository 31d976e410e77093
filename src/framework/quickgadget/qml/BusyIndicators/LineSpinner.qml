import QtQuick

// A line from the centre to the right edge, turning about the centre.
Item {
    id: root

    property real lineThickness: 2
    property color color: "white"

    implicitWidth: 30
    implicitHeight: 30

    Rectangle {
        id: line
        x: root.width / 2
        y: (root.height - height) / 2
        width: root.width / 2
        height: root.lineThickness
        radius: height / 2
        color: root.color
        transformOrigin: Item.Left

        RotationAnimation on rotation {
            from: 0
            to: 360
            duration: 1500
            easing.type: Easing.OutExpo
            loops: Animation.Infinite
            // A running animation makes the window draw every frame, hidden or not.
            running: root.visible
        }
    }
}

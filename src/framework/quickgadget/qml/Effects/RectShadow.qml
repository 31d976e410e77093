import QtQuick

// A soft shadow from stacked, growing, faint rectangles.
Item {
    id: root

    property color color: "black"
    property int steps: 6
    property real radius: 0

    Repeater {
        model: Math.max(0, root.steps)
        Rectangle {
            required property int index
            anchors.fill: parent
            anchors.margins: -index * index
            color: root.color
            opacity: (1 / root.steps) * (1 / root.steps)
            radius: root.radius + index
        }
    }
}

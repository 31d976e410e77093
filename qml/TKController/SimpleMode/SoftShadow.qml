import QtQuick

// A soft shadow behind a shape, from a few stacked, growing, faint rounded rectangles: drawn
// by every scene-graph backend, the software one of the tests included. Fill the shape's
// area with it and offset it with `offsetY`.
Item {
    id: root

    property color color: "#30000000"
    // How far the shadow spreads past the shape.
    property real spread: 8
    property real cornerRadius: 0
    property real offsetY: 0
    readonly property int steps: 6

    Repeater {
        model: root.steps
        Rectangle {
            required property int index
            readonly property real grow: root.spread * (index + 1) / root.steps
            x: -grow
            y: root.offsetY - grow
            width: root.width + 2 * grow
            height: root.height + 2 * grow
            radius: root.cornerRadius + grow
            // Each layer adds a share of the colour: the full colour at the shape's edge,
            // fading out linearly.
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a / root.steps)
        }
    }
}

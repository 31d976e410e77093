import QtQuick

// The trim range's frame on the overview strip: an edge bar at each end. Dragging it moves
// the range; positions are reported in the parent's coordinates.
Item {
    id: root

    property color color: "#F7D649"
    readonly property alias pressed: area.pressed

    signal pressedAt(real x)
    signal movedTo(real x)
    signal released()

    Rectangle { width: 3; height: parent.height; color: root.color }
    Rectangle { x: parent.width - width; width: 3; height: parent.height; color: root.color }
    Rectangle { width: parent.width; height: 1; color: root.color; opacity: 0.6 }
    Rectangle { y: parent.height - 1; width: parent.width; height: 1; color: root.color; opacity: 0.6 }

    MouseArea {
        id: area
        anchors.fill: parent
        anchors.leftMargin: -6
        anchors.rightMargin: -6
        preventStealing: true
        onPressed: function (mouse) { root.pressedAt(root.x + x + mouse.x) }
        onPositionChanged: function (mouse) { root.movedTo(root.x + x + mouse.x) }
        onReleased: root.released()
        onCanceled: root.released()
    }
}

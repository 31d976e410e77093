import QtQuick

// One area of a tile: the tile's dark face, with rounded corners where it ends the tile, and
// a grey cover while it is disabled.
Item {
    id: root

    property color color: "#0f0f0f"
    property bool roundBottom: false
    property bool roundTop: false
    default property alias content: holder.data

    component Face: Rectangle {
        id: face
        // An opaque face needs its ends squared off only where the other end is rounded; the
        // see-through cover keeps both, as they darken its ends where they overlap it.
        property bool seeThrough: false
        radius: root.roundTop || root.roundBottom ? 12 : 0
        Rectangle {
            visible: !root.roundTop && (face.seeThrough || root.roundBottom)
            width: parent.width
            height: Math.min(12, parent.height)
            color: face.color
        }
        Rectangle {
            visible: !root.roundBottom && (face.seeThrough || root.roundTop)
            width: parent.width
            height: Math.min(12, parent.height)
            y: parent.height - height
            color: face.color
        }
    }

    Face {
        anchors.fill: parent
        color: root.color
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    Face {
        objectName: "disabledCover"
        anchors.fill: parent
        color: "#99292d30"
        seeThrough: true
        visible: !root.enabled
        opacity: 1
    }
}

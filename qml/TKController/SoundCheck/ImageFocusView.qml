import QtQuick
import QtQuick.Shapes
import "qrc:/QuickGadget/BusyIndicators"

// A round window onto an illustration: the image point (focusX, focusY) sits at the centre,
// scaled by focusScale. Moving the focus glides; a new image cross-fades with the old one.
// The round edge is a frame in the colour behind the view, so no shader is needed.
Item {
    id: root

    // An image item (an AsyncImage of the wizard's pool); the view shows it inside itself.
    property Image image: null
    property real focusX: 0
    property real focusY: 0
    property real focusScale: 1
    property bool transitionEnabled: true
    property color backgroundColor: "#5e656c"
    readonly property bool spinning: spinner.visible

    implicitWidth: 400
    implicitHeight: 400

    QtObject {
        id: d
        property Image current: null
        property Image previous: null
        property real x: root.focusX
        property real y: root.focusY
        property real scale: root.focusScale
        Behavior on x { enabled: root.transitionEnabled; NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
        Behavior on y { enabled: root.transitionEnabled; NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
        Behavior on scale { enabled: root.transitionEnabled; NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
        readonly property bool ready: (current !== null && current.status === Image.Ready)
                                      || (previous !== null && previous.status === Image.Ready)
    }

    onImageChanged: {
        if (image === d.current)
            return
        if (d.previous && d.previous !== image)
            d.previous.visible = false
        d.previous = d.current
        d.current = image
        if (image) {
            image.parent = holder
            image.visible = true
            image.opacity = 0
        }
        fadeOut.target = d.previous
        fadeIn.target = image
        crossFade.restart()
    }

    ParallelAnimation {
        id: crossFade
        NumberAnimation { id: fadeIn; property: "opacity"; to: 1; duration: 500 }
        NumberAnimation { id: fadeOut; property: "opacity"; to: 0; duration: 500 }
        onFinished: {
            if (d.previous) {
                d.previous.visible = false
                d.previous = null
            }
        }
    }

    Rectangle {
        objectName: "circle"
        anchors.fill: parent
        radius: width / 2
        color: "#4d4d4d"
    }

    Item {
        anchors.fill: parent
        clip: true
        Item {
            id: holder
            objectName: "holder"
            x: root.width / 2 - d.x * d.scale
            y: root.height / 2 - d.y * d.scale
            scale: d.scale
            transformOrigin: Item.TopLeft
        }
    }

    // The corners outside the circle, painted over in the background's colour.
    Shape {
        anchors.fill: parent
        ShapePath {
            fillColor: root.backgroundColor
            fillRule: ShapePath.OddEvenFill
            strokeWidth: -1
            startX: 0; startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
            PathMove { x: root.width; y: root.height / 2 }
            PathArc { x: 0; y: root.height / 2; radiusX: root.width / 2; radiusY: root.height / 2 }
            PathArc { x: root.width; y: root.height / 2; radiusX: root.width / 2; radiusY: root.height / 2 }
        }
    }

    SharinganSpinner {
        id: spinner
        objectName: "spinner"
        anchors.centerIn: parent
        radius: 20
        visible: root.image !== null && !d.ready
    }
}

import QtQuick
import TKController
import TKController.Drag
import "GraphLogic.js" as Logic

// The gate curve: unity above the threshold, the range's drop below it. The 0 dB point sits
// at 4/5 of the width and 1/5 of the height.
FocusScope {
    id: root

    property real range: 0
    property real rangeMin: 0
    property real rangeMax: 0
    property real threshold: 0
    property real thresholdMin: 0
    property real thresholdMax: 0
    property real graphValueMaxRange: 20
    property real graphValueMinRange: -80
    property bool bandVisible: false
    property bool gridVisible: false
    property color fillColor: TKControllerStyle.current.colors.comp.fill.active
    property color strokeColor: TKControllerStyle.current.colors.comp.stroke.active

    readonly property string selectedHandle: d.selected
    readonly property var geometry: Logic.gateGeometry(threshold, isFinite(range) ? range : graphValueMinRange,
                                                       width, height, graphValueMinRange, graphValueMaxRange)
    readonly property real span: graphValueMaxRange - graphValueMinRange

    signal rangeDragged(var value)
    signal thresholdDragged(var value)
    signal rangeInitialized(var value)
    signal thresholdInitialized(var value)

    function setSelectedHandle(name) {
        if (name === "threshold" || name === "range")
            d.selected = name
    }

    onGeometryChanged: curve.requestPaint()
    onFillColorChanged: curve.requestPaint()
    onStrokeColorChanged: curve.requestPaint()
    Component.onCompleted: { d.ready = true; curve.requestPaint() }

    QtObject {
        id: d
        property bool ready: false
        property string selected: "range"
        property real rangeOffset: 0
    }

    GridGraph {
        anchors.fill: parent
        visible: root.gridVisible
        xticks: ["", "-60", "-40", "-20", "0", ""]
        yticks: ["", "-60", "-40", "-20", "0", ""]
    }
    // The 0 dB cross.
    Rectangle {
        visible: root.gridVisible
        x: 0; y: Math.round(root.height / 5); width: root.width; height: 1
        color: "#9ea3a7"; opacity: 0.8
    }
    Rectangle {
        visible: root.gridVisible
        x: Math.round(root.width * 4 / 5); y: 0; width: 1; height: root.height
        color: "#9ea3a7"; opacity: 0.8
    }

    Canvas {
        id: curve
        objectName: "gateCurve"
        anchors.fill: parent
        onAvailableChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            if (!d.ready || width <= 0 || height <= 0)
                return
            var g = root.geometry
            var slope = g.yMin / (g.xMax - width)
            var x = g.thresholdX
            var y = g.thresholdY - g.rangePixel
            ctx.lineWidth = 2
            ctx.lineJoin = "round"
            ctx.strokeStyle = root.strokeColor
            ctx.beginPath()
            ctx.moveTo(width, 0)
            ctx.lineTo(g.xMax, g.yMin)
            ctx.lineTo(x, g.thresholdY)
            ctx.lineTo(x, y)
            // On with the unity slope down to the bottom edge.
            if (y < height && slope !== 0)
                ctx.lineTo(x + (height - y) / slope, height)
            ctx.stroke()
            ctx.lineTo(width, height)
            ctx.lineTo(width, 0)
            ctx.closePath()
            ctx.fillStyle = root.fillColor
            ctx.fill()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: "#444444"
    }

    DragFeedback { id: outline; enabled: false; visible: false }

    // The range cursor: a full-width line with its handle at the left end.
    Item {
        id: rangeCursor
        y: root.geometry.rangeHandleY
        width: root.width
        visible: root.bandVisible && d.ready
        Rectangle { width: parent.width; height: 1; color: "#80ffffff" }
    }
    DragHandle {
        objectName: "handleR"
        name: "range"
        text: "R"
        area: root
        feedback: outline
        visible: rangeCursor.visible
        highlighted: d.selected === "range"
        x: width / 2
        y: rangeCursor.y
        onDragStarted: {
            root.forceActiveFocus()
            d.selected = "range"
            d.rangeOffset = (root.geometry.thresholdY - root.geometry.rangePixel) - y
        }
        onDragMoved: (name, x, y) => root.rangeDragged({ current: Logic.gateRangeFromY(
                y, d.rangeOffset, root.height, root.geometry.yMin, root.span, root.threshold) })
    }

    // The threshold cursor: a full-height line with its handle at the bottom.
    Item {
        id: thresholdCursor
        x: root.geometry.thresholdHandleX
        height: root.height
        visible: root.bandVisible && d.ready
        Rectangle { width: 1; height: parent.height; color: "#80ffffff" }
    }
    DragHandle {
        objectName: "handleT"
        name: "threshold"
        text: "T"
        area: root
        feedback: outline
        visible: thresholdCursor.visible
        highlighted: d.selected === "threshold"
        x: thresholdCursor.x
        y: root.height - height / 2
        onDragStarted: { root.forceActiveFocus(); d.selected = "threshold" }
        onDragMoved: (name, x, y) => root.thresholdDragged({ current: Logic.gateThresholdFromX(
                Math.min(x, root.geometry.xMax), root.width, root.geometry.xMax, root.span) })
    }
}

import QtQuick
import TKController
import TKController.Drag
import "GraphLogic.js" as Logic

// The compander curve: expansion below threshold - width, flat gain up to the threshold,
// compression above it and a 0 dB ceiling. Values come in through properties; drags go out
// through signals carrying {current: value}.
FocusScope {
    id: root

    property string companderType: "companderH"
    property real threshold: 0
    property real thresholdMin: 0
    property real thresholdMax: 0
    property real widthParam: 0
    property real widthParamMin: 0
    property real widthParamMax: 0
    property real gain: 0
    property real ratio: 0
    property real minDb: -80
    property real maxDb: 20
    property bool bandVisible: false
    property bool gridVisible: false
    property bool borderVisible: false
    property color fillColor: TKControllerStyle.current.colors.comp.fill.active
    property color strokeColor: TKControllerStyle.current.colors.comp.stroke.active

    readonly property string selectedHandle: d.selected
    readonly property var outputs: Logic.companderOutputs(companderType, threshold, ratio, widthParam, gain,
                                                          minDb, maxDb)

    signal thresholdDragged(var value)
    signal widthParamDragged(var value)

    function setSelectedHandle(name) {
        if (name === "threshold" || name === "widthParam")
            d.selected = name
    }
    function plotX(db) { return Logic.companderPlotX(db, minDb, maxDb, width) }
    function plotY(db) { return Logic.companderPlotY(db, minDb, maxDb, height) }
    function tableY(i) {
        var k = Math.max(0, Math.min(outputs.length - 1, Math.round(i)))
        return plotY(outputs[k])
    }

    onOutputsChanged: curve.requestPaint()
    onFillColorChanged: curve.requestPaint()
    onStrokeColorChanged: curve.requestPaint()
    onWidthChanged: curve.requestPaint()
    onHeightChanged: curve.requestPaint()
    Component.onCompleted: { d.ready = true; curve.requestPaint() }

    QtObject {
        id: d
        property bool ready: false
        property string selected: "threshold"
        property real widthOffset: 0
    }

    GridGraph {
        anchors.fill: parent
        visible: root.gridVisible
        xticks: ["", "-60", "-40", "-20", "0", ""]
        yticks: ["", "-60", "-40", "-20", "0", ""]
    }

    Canvas {
        id: curve
        objectName: "companderCurve"
        anchors.fill: parent
        onAvailableChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            if (!d.ready || root.outputs.length === 0)
                return
            ctx.lineWidth = 2
            ctx.lineJoin = "round"
            ctx.strokeStyle = root.strokeColor
            ctx.beginPath()
            ctx.moveTo(0, root.tableY(0))
            for (var i = 1; i < root.outputs.length; ++i)
                ctx.lineTo(root.plotX(root.minDb + i), root.tableY(i))
            ctx.stroke()
            ctx.lineTo(width, height)
            ctx.lineTo(0, height)
            ctx.closePath()
            ctx.fillStyle = root.fillColor
            ctx.fill()
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: root.borderVisible
        color: "transparent"
        border.width: 1
        border.color: "#444444"
    }

    DragFeedback { id: outline; enabled: false; visible: false }

    DragHandle {
        id: thresholdHandle
        objectName: "handleT"
        name: "threshold"
        text: "T"
        area: root
        feedback: outline
        visible: root.bandVisible && d.ready
        highlighted: d.selected === "threshold"
        x: root.plotX(root.threshold)
        y: root.tableY(root.threshold - root.minDb)
        onDragStarted: { root.forceActiveFocus(); d.selected = "threshold" }
        onDragMoved: (name, x, y) => root.thresholdDragged({ current: Math.floor(Logic.companderDbFromX(
                                        x, root.minDb, root.maxDb, root.width)) })
    }

    DragHandle {
        id: widthHandle
        objectName: "handleW"
        readonly property real g: Math.max(root.minDb, root.threshold - root.widthParam)
        name: "widthParam"
        text: "W"
        area: root
        feedback: outline
        visible: root.bandVisible && d.ready
        highlighted: d.selected === "widthParam"
        x: root.plotX(g)
        y: Math.min(root.tableY(g - root.minDb), root.height)
        onDragStarted: {
            root.forceActiveFocus()
            d.selected = "widthParam"
            d.widthOffset = root.plotX(root.threshold - root.widthParam) - x
        }
        onDragMoved: (name, x, y) => {
            var t = Math.floor(Logic.companderDbFromX(thresholdHandle.x, root.minDb, root.maxDb, root.width))
            var w = Math.floor(Logic.companderDbFromX(x + d.widthOffset, root.minDb, root.maxDb, root.width))
            root.widthParamDragged({ current: t - w })
        }
    }
}

import QtQuick
import ruvaka.rqframework
import TKController
import TKController.Drag
import "GraphLogic.js" as Logic

// The interactive compressor curve: output level against input level with the threshold
// ("T") and ratio ("R") handles. Drags write through the parameters.
FocusScope {
    id: root

    // Parameter ids by key: gain, ratio, threshold, knee.
    property var paramSet: ({ gain: RQParamID.InvalidID, ratio: RQParamID.InvalidID,
                              threshold: RQParamID.InvalidID, knee: RQParamID.InvalidID })
    property bool bandVisible: false
    property bool gridVisible: false
    property bool borderVisible: false
    property bool indexVisible: false
    property color strokeColor: TKControllerStyle.current.colors.comp.stroke.active
    property color fillColor: TKControllerStyle.current.colors.comp.fill.active
    property int handleFontPixelSize: 15
    property real handleSize: 24
    property alias graphBorder: border

    readonly property bool ready: d.ready
    readonly property string selectedHandle: d.selected
    readonly property RQCompGraphCalc calculator: calc

    function redraw() {
        // Size the calculator here rather than by binding: a size handler may run before a
        // binding would have updated it, and handles would then be placed on the old size.
        calc.canvasWidth = Math.max(0, width)
        calc.canvasHeight = Math.max(0, height)
        if (!d.ready)
            return
        curve.requestPaint()
        d.revision++
    }

    function handle(name) { return name === "threshold" ? thresholdHandle : ratioHandle }

    onWidthChanged: redraw()
    onHeightChanged: redraw()
    onStrokeColorChanged: redraw()
    onFillColorChanged: redraw()

    Component.onCompleted: {
        d.pushAll()
        d.ready = true
        redraw()
    }

    QtObject {
        id: d
        property bool ready: false
        property int revision: 0
        property string selected: "threshold"
        property real gain: 0
        property real threshold: 0
        property real ratio: 1
        property real wheel: 0
        property real dragOffset: 0
        property real dragBottom: 0
        property real dragTop: 0
        property bool dragging: false

        function id(key) {
            var v = root.paramSet ? root.paramSet[key] : undefined
            return v === undefined ? RQParamID.InvalidID : v
        }
        function pushGain() {
            gain = Logic.compGain(gainParam.value(0))
            calc.setCompParam(RQCompGraphCalc.Gain, gain)
        }
        function pushRatio() {
            ratio = ratioParam.value(1)
            calc.setCompParam(RQCompGraphCalc.Ratio, Logic.compRatio(ratio))
        }
        function pushThreshold() {
            threshold = thresholdParam.value(0)
            calc.setCompParam(RQCompGraphCalc.Threshold, threshold)
        }
        function pushKnee() {
            calc.setCompParam(RQCompGraphCalc.Knee,
                              Logic.compKnee(kneeParam.index(), kneeParam.paramID !== RQParamID.InvalidID))
        }
        function pushAll() { pushGain(); pushRatio(); pushThreshold(); pushKnee() }
        function changed(push) {
            if (!ready)
                return
            push()
            root.redraw()
        }
        // Handle positions. The bindings pass `revision` so that they are evaluated again
        // on every redraw: the calculator's mapping changes without a notification.
        function thresholdX() { return calc.canvasXFromInput(threshold) }
        function thresholdY() { return calc.canvasYFromOutput(threshold + gain) }
        function ratioY1() {
            var y0 = calc.canvasYFromOutput(calc.outputMin + gain)
            var xt = thresholdX()
            var yt = thresholdY()
            var y1 = xt === 0 ? yt : y0 - (y0 - yt) * (root.width / xt)
            return y1 + (yt - y1) * (1 - 1 / ratio)
        }
        function ratioY() { return Math.max(0, ratioY1()) }
        function selectedParam() { return selected === "ratio" ? ratioParam : thresholdParam }
        function step(count) {
            // Up raises the threshold but lowers the ratio's index direction.
            selectedParam().step(selected === "ratio" ? -count : count)
        }
    }

    RQCompGraphCalc {
        id: calc
        inputMin: -80
        inputMax: 20
        outputMin: -80
        outputMax: 20
    }

    GraphParam { id: gainParam; paramID: d.id("gain"); onUpdated: d.changed(d.pushGain) }
    GraphParam { id: ratioParam; paramID: d.id("ratio"); onUpdated: d.changed(d.pushRatio) }
    GraphParam { id: thresholdParam; paramID: d.id("threshold"); onUpdated: d.changed(d.pushThreshold) }
    GraphParam { id: kneeParam; paramID: d.id("knee"); onUpdated: d.changed(d.pushKnee) }

    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => {
            root.forceActiveFocus()
            mouse.accepted = false
        }
        onWheel: (wheel) => {
            d.wheel += (Qt.platform.os === "windows" ? -1 : 1) * wheel.angleDelta.y
            if (d.wheel < -15) {
                d.selectedParam().paramAccessor.incDec(1)
                d.wheel = 0
            } else if (d.wheel > 15) {
                d.selectedParam().paramAccessor.incDec(-1)
                d.wheel = 0
            }
        }
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Right) {
            d.step(1)
            event.accepted = true
        } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Left) {
            d.step(-1)
            event.accepted = true
        }
    }

    GridGraph {
        anchors.fill: parent
        visible: root.gridVisible
        xticks: ["", "-60", "-40", "-20", "0", ""]
        yticks: ["", "-60", "-40", "-20", "0", ""]
    }

    Canvas {
        id: curve
        objectName: "compCurve"
        anchors.fill: parent
        onAvailableChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            if (!d.ready)
                return
            var points = calc.generateGraphPath()
            if (points.length === 0)
                return
            ctx.lineWidth = 2
            ctx.lineJoin = "round"
            ctx.strokeStyle = root.strokeColor
            ctx.beginPath()
            ctx.moveTo(points[0].x, points[0].y)
            for (var i = 1; i < points.length; ++i)
                ctx.lineTo(points[i].x, points[i].y)
            ctx.stroke()
            ctx.lineTo(width, height)
            ctx.lineTo(0, height)
            ctx.closePath()
            ctx.fillStyle = root.fillColor
            ctx.fill()
        }
    }

    Rectangle {
        id: border
        anchors.fill: parent
        visible: root.borderVisible
        color: "transparent"
        border.width: 1
        border.color: "#444444"
    }

    DragFeedback {
        id: feedback
        enabled: false
        visible: d.dragging
        width: root.handleSize
        height: root.handleSize
    }

    GraphHandle {
        id: thresholdHandle
        objectName: "handleT"
        text: "T"
        radius: root.handleSize / 2
        font.pixelSize: root.handleFontPixelSize
        highlighted: d.selected === "threshold"
        x: d.thresholdX(d.revision)
        y: d.thresholdY(d.revision)
        visible: root.bandVisible && d.ready && y < root.height

        MouseArea {
            property real grabDx: 0
            anchors.fill: parent
            preventStealing: true
            onPressed: (mouse) => {
                root.forceActiveFocus()
                d.selected = "threshold"
                thresholdHandle.grabbed = true
                grabDx = thresholdHandle.x - mapToItem(root, mouse.x, mouse.y).x
            }
            onPositionChanged: (mouse) => {
                if (!thresholdHandle.grabbed)
                    return
                d.dragging = true
                var p = mapToItem(root, mouse.x, mouse.y)
                feedback.x = p.x + grabDx - feedback.width / 2
                feedback.y = thresholdHandle.y - feedback.height / 2
                var t = calc.inputFromCanvasX(Math.max(0, Math.min(root.width, p.x + grabDx)))
                thresholdParam.write(Math.max(thresholdParam.minValue(t), Math.min(thresholdParam.maxValue(t), t)))
            }
            onReleased: { thresholdHandle.grabbed = false; d.dragging = false }
            onCanceled: { thresholdHandle.grabbed = false; d.dragging = false }
        }
    }

    GraphHandle {
        id: ratioHandle
        objectName: "handleR"
        text: "R"
        radius: root.handleSize / 2
        font.pixelSize: root.handleFontPixelSize
        highlighted: d.selected === "ratio"
        x: root.width
        y: d.ratioY(d.revision)
        visible: root.bandVisible && d.ready && y < root.height

        MouseArea {
            anchors.fill: parent
            preventStealing: true
            onPressed: (mouse) => {
                root.forceActiveFocus()
                d.selected = "ratio"
                ratioHandle.grabbed = true
                d.dragOffset = d.ratioY1() - mapToItem(root, mouse.x, mouse.y).y
                d.dragBottom = d.thresholdY()
                d.dragTop = calc.canvasYFromOutput(calc.outputMax + d.gain)
            }
            onPositionChanged: (mouse) => {
                if (!ratioHandle.grabbed)
                    return
                d.dragging = true
                var p = mapToItem(root, mouse.x, mouse.y)
                feedback.x = ratioHandle.x - feedback.width / 2
                feedback.y = p.y - feedback.height / 2
                ratioParam.write(Logic.ratioFromHandle(d.dragBottom, d.dragTop, p.y, d.dragOffset))
            }
            onReleased: { ratioHandle.grabbed = false; d.dragging = false }
            onCanceled: { ratioHandle.grabbed = false; d.dragging = false }
        }
    }
}

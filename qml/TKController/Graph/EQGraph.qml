import QtQuick
import ruvaka.rqframework
import TKController
import TKController.Drag
import "GraphLogic.js" as Logic

// The interactive EQ curve: the sum of bands 1-4 and the HPF (band 5), the current band's
// own curve, and a handle per band. Dragging a handle writes the band's F and G through its
// parameters; the curve follows the parameters, never the pointer.
FocusScope {
    id: root

    // Parameter ids by key: compEqOnf, eqOnf, hpfOnf, band1Q..band4Q, band1Freq..band4Freq,
    // band1Gain..band4Gain, band1Filter, band4Filter, band5Freq.
    property var paramSet: ({})
    property int channel: 1
    property int currentBandIndex: RQEQGraphCalc.Band1
    property bool bandVisible: false
    property bool gridVisible: false
    property bool borderVisible: false
    property bool indexVisible: false
    property color activeStrokeColor: "#8feb4a"
    property color activeFillColor: "#408feb4a"
    property color inactiveStrokeColor: "#a0d8ffb0"
    property color inactiveFillColor: "#40d8ffb0"

    readonly property bool ready: d.ready
    readonly property bool hpfCurveVisible: d.hpfOn && !d.eqOn
    readonly property real sumOpacity: hpfCurveVisible ? 0.2 : 1
    readonly property bool active: d.compEqOn && d.eqOn && !hpfCurveVisible
    readonly property RQEQGraphCalc calculator: calc

    function redraw() {
        // Size the calculator here rather than by binding: a size handler may run before a
        // binding would have updated it, and handles would then be placed on the old size.
        calc.canvasWidth = Math.max(0, width)
        calc.canvasHeight = Math.max(0, height)
        if (!d.ready)
            return
        gridCanvas.requestPaint()
        bandCanvas.requestPaint()
        sumCanvas.requestPaint()
        hpfCanvas.requestPaint()
        d.revision++
    }

    function handle(band) { return handles.itemAt(band) }

    onWidthChanged: redraw()
    onHeightChanged: redraw()
    onCurrentBandIndexChanged: {
        // Scrolling gathered on one band never acts on another.
        d.wheel = 0
        if (d.ready)
            bandCanvas.requestPaint()
    }
    onActiveChanged: redraw()
    onHpfCurveVisibleChanged: redraw()

    Component.onCompleted: {
        for (var b = RQEQGraphCalc.Band1; b <= RQEQGraphCalc.Band4; ++b)
            calc.setBandOnOff(b, true)
        calc.setBandFilterType(RQEQGraphCalc.Band2, RQEQGraphCalc.PEQ)
        calc.setBandFilterType(RQEQGraphCalc.Band3, RQEQGraphCalc.PEQ)
        calc.setBandFilterType(RQEQGraphCalc.Band5, RQEQGraphCalc.HPF_12dBSlope)
        calc.setBandOnOff(RQEQGraphCalc.BandAll, true)
        calc.setMusicalType(RQEQGraphCalc.Precise)
        d.pushAll()
        d.ready = true
        redraw()
    }

    QtObject {
        id: d
        property bool ready: false
        property int revision: 0
        property bool compEqOn: false
        property bool eqOn: false
        property bool hpfOn: false
        property var freqs: [100, 100, 100, 100, 100]
        property var gains: [0, 0, 0, 0, 0]
        property var types: [RQEQGraphCalc.PEQ, RQEQGraphCalc.PEQ, RQEQGraphCalc.PEQ, RQEQGraphCalc.PEQ,
                             RQEQGraphCalc.HPF_12dBSlope]
        property real wheel: 0
        property real pinchQ: 0
        property bool dragging: false

        function id(key) {
            var v = root.paramSet ? root.paramSet[key] : undefined
            return v === undefined ? RQParamID.InvalidID : v
        }

        function set(list, band, v) { var l = list.slice(); l[band] = v; return l }

        function pushFlags() {
            compEqOn = compEqOnf.index() === 1
            eqOn = eqOnf.index() === 1
            hpfOn = hpfOnf.index() === 1
            calc.setBandOnOff(RQEQGraphCalc.Band5, hpfOn)
        }
        function pushFilter(band) {
            var p = bandParams(band)
            if (!p.filter)
                return
            var type = Logic.eqFilterType(p.filter.text(), band)
            types = set(types, band, type)
            calc.setBandFilterType(band, type)
        }
        function pushQ(band) {
            var p = bandParams(band)
            if (!p.q)
                return
            var q = p.q.value(1)
            if (p.filter)
                q = Logic.eqBandQ(band, p.filter.text(), q)
            calc.setBandFilterParam(band, RQEQGraphCalc.Q, q)
        }
        function pushFreq(band) {
            var f = bandParams(band).freq.value(100)
            freqs = set(freqs, band, f)
            calc.setBandFilterParam(band, RQEQGraphCalc.F, f)
        }
        function pushGain(band) {
            var p = bandParams(band)
            if (!p.gain)
                return
            var g = p.gain.value(0)
            gains = set(gains, band, g)
            calc.setBandFilterParam(band, RQEQGraphCalc.G, g)
        }
        function pushAll() {
            pushFlags()
            for (var b = 0; b < 5; ++b) {
                pushFilter(b)
                pushQ(b)
                pushFreq(b)
                pushGain(b)
            }
        }
        // One parameter changed: update the calculator, then repaint what shows it.
        function changed(band, what) {
            if (!ready)
                return
            if (what === "flags") {
                pushFlags()
                hpfCanvas.requestPaint()
            } else if (what === "filter") {
                pushFilter(band)
                pushQ(band)
            } else if (what === "q") {
                pushQ(band)
            } else if (what === "freq") {
                pushFreq(band)
            } else {
                pushGain(band)
            }
            if (band === root.currentBandIndex || what === "flags")
                bandCanvas.requestPaint()
            if (band === RQEQGraphCalc.Band5)
                hpfCanvas.requestPaint()
            sumCanvas.requestPaint()
            revision++
        }
        function bandParams(band) {
            return [
                { q: band1Q, freq: band1Freq, gain: band1Gain, filter: band1Filter },
                { q: band2Q, freq: band2Freq, gain: band2Gain, filter: null },
                { q: band3Q, freq: band3Freq, gain: band3Gain, filter: null },
                { q: band4Q, freq: band4Freq, gain: band4Gain, filter: band4Filter },
                { q: null, freq: band5Freq, gain: null, filter: null }
            ][band]
        }
        // Handle positions; bindings pass `revision` so that every redraw places them again.
        function handleX(band) { return calc.canvasXFromFreq(freqs[band]) }
        function handleY(band) {
            if (band === RQEQGraphCalc.Band5 || types[band] === RQEQGraphCalc.LPF_12dBSlope)
                return root.height / 2
            return calc.canvasYFromGain(gains[band])
        }
        function hasGain(band) {
            return band !== RQEQGraphCalc.Band5 && types[band] !== RQEQGraphCalc.LPF_12dBSlope
        }
        function resetGain(band) {
            var p = bandParams(band)
            if (p.gain && hasGain(band))
                p.gain.write(0)
        }
        function dragTo(band, x, y) {
            var p = bandParams(band)
            var cx = Math.max(0, Math.min(root.width, x))
            var cy = Math.max(0, Math.min(root.height, y))
            p.freq.write(calc.freqFromCanvasX(cx))
            if (p.gain && hasGain(band))
                p.gain.write(calc.gainFromCanvasY(cy))
        }
        function current() { return bandParams(Math.max(0, Math.min(4, root.currentBandIndex))) }
    }

    RQEQGraphCalc {
        id: calc
        freqMin: 20
        freqMax: 20000
        gainMin: -20
        gainMax: 20
    }

    GraphParam { id: compEqOnf; paramID: d.id("compEqOnf"); onUpdated: d.changed(-1, "flags") }
    GraphParam { id: eqOnf; paramID: d.id("eqOnf"); onUpdated: d.changed(-1, "flags") }
    GraphParam { id: hpfOnf; paramID: d.id("hpfOnf"); onUpdated: d.changed(-1, "flags") }
    GraphParam { id: band1Q; paramID: d.id("band1Q"); onUpdated: d.changed(0, "q") }
    GraphParam { id: band1Freq; paramID: d.id("band1Freq"); onUpdated: d.changed(0, "freq") }
    GraphParam { id: band1Gain; paramID: d.id("band1Gain"); onUpdated: d.changed(0, "gain") }
    GraphParam { id: band1Filter; paramID: d.id("band1Filter"); onUpdated: d.changed(0, "filter") }
    GraphParam { id: band2Q; paramID: d.id("band2Q"); onUpdated: d.changed(1, "q") }
    GraphParam { id: band2Freq; paramID: d.id("band2Freq"); onUpdated: d.changed(1, "freq") }
    GraphParam { id: band2Gain; paramID: d.id("band2Gain"); onUpdated: d.changed(1, "gain") }
    GraphParam { id: band3Q; paramID: d.id("band3Q"); onUpdated: d.changed(2, "q") }
    GraphParam { id: band3Freq; paramID: d.id("band3Freq"); onUpdated: d.changed(2, "freq") }
    GraphParam { id: band3Gain; paramID: d.id("band3Gain"); onUpdated: d.changed(2, "gain") }
    GraphParam { id: band4Q; paramID: d.id("band4Q"); onUpdated: d.changed(3, "q") }
    GraphParam { id: band4Freq; paramID: d.id("band4Freq"); onUpdated: d.changed(3, "freq") }
    GraphParam { id: band4Gain; paramID: d.id("band4Gain"); onUpdated: d.changed(3, "gain") }
    GraphParam { id: band4Filter; paramID: d.id("band4Filter"); onUpdated: d.changed(3, "filter") }
    GraphParam { id: band5Freq; paramID: d.id("band5Freq"); onUpdated: d.changed(4, "freq") }

    // A press anywhere takes the keyboard focus and goes on to what lies below.
    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => {
            root.forceActiveFocus()
            mouse.accepted = false
        }
        onWheel: (wheel) => {
            if (!root.bandVisible) {
                wheel.accepted = false
                return
            }
            d.wheel += (Qt.platform.os === "windows" ? -1 : 1) * wheel.angleDelta.y / 8
            var p = d.current()
            if (!p.gain) {
                d.wheel = 0
                return
            }
            if (Math.abs(d.wheel) < 15)
                return
            var g = p.gain.value(0) + (d.wheel >= 15 ? -0.1 : 0.1)
            p.gain.write(Math.max(p.gain.minValue(g), Math.min(p.gain.maxValue(g), g)))
            d.wheel = 0
        }
    }

    PinchHandler {
        target: null
        enabled: root.bandVisible
        onActiveChanged: {
            var p = d.current()
            if (active && p.q)
                d.pinchQ = p.q.value(1)
        }
        onActiveScaleChanged: {
            var p = d.current()
            if (!active || !p.q)
                return
            var q = d.pinchQ - Math.floor((activeScale - 1) / 0.05)
            p.q.write(Math.max(p.q.minValue(q), Math.min(p.q.maxValue(q), q)))
        }
    }

    Keys.onPressed: (event) => {
        var p = d.current()
        if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
            p.freq.step(event.key === Qt.Key_Right ? 1 : -1)
            event.accepted = true
        } else if ((event.key === Qt.Key_Up || event.key === Qt.Key_Down) && p.gain) {
            p.gain.step(event.key === Qt.Key_Up ? 1 : -1)
            event.accepted = true
        }
    }

    Canvas {
        id: gridCanvas
        anchors.fill: parent
        visible: root.gridVisible
        onAvailableChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            if (!d.ready || !root.gridVisible)
                return
            ctx.lineWidth = 1
            ctx.strokeStyle = "#30ffffff"
            ctx.fillStyle = "#a0ffffff"
            ctx.font = "12px \"Noto Sans CJK JP\""
            var xs = calc.xScaleLines([1])
            ctx.textAlign = "center"
            ctx.textBaseline = "bottom"
            for (var i = 0; i < xs.length; ++i) {
                var x = Math.round(xs[i].pos) + 0.5
                ctx.beginPath(); ctx.moveTo(x, 0); ctx.lineTo(x, height); ctx.stroke()
                if (root.indexVisible)
                    ctx.fillText(xs[i].label, x, height - 1)
            }
            var ys = calc.yScaleLines(10)
            ctx.textAlign = "left"
            ctx.textBaseline = "middle"
            for (var j = 0; j < ys.length; ++j) {
                var y = Math.round(ys[j].pos) + 0.5
                ctx.beginPath(); ctx.moveTo(0, y); ctx.lineTo(width, y); ctx.stroke()
                if (root.indexVisible && ys[j].label !== "20")
                    ctx.fillText(ys[j].label, 2, y)
            }
        }
    }

    // Draws a path, closes it along the horizontal middle and fills it.
    component CurveCanvas: Canvas {
        property int band: RQEQGraphCalc.BandAll
        property color strokeColor
        property color fillColor
        property real lineWidth: 2
        property bool filled: true
        anchors.fill: parent
        onAvailableChanged: requestPaint()
        // A paint while hidden draws nothing, so showing must paint again.
        onVisibleChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            if (!d.ready || !visible)
                return
            var points = calc.generateGraphPath(band)
            if (points.length === 0)
                return
            ctx.lineJoin = "round"
            ctx.lineWidth = lineWidth
            ctx.strokeStyle = strokeColor
            ctx.beginPath()
            ctx.moveTo(points[0].x, points[0].y)
            for (var i = 1; i < points.length; ++i)
                ctx.lineTo(points[i].x, points[i].y)
            ctx.stroke()
            if (!filled)
                return
            ctx.lineTo(width, height / 2)
            ctx.lineTo(0, height / 2)
            ctx.closePath()
            ctx.fillStyle = fillColor
            ctx.fill()
        }
    }

    CurveCanvas {
        id: sumCanvas
        objectName: "sumCurve"
        band: RQEQGraphCalc.BandAll
        opacity: root.sumOpacity
        strokeColor: root.active ? root.activeStrokeColor : root.inactiveStrokeColor
        fillColor: root.active ? root.activeFillColor : root.inactiveFillColor
        onStrokeColorChanged: requestPaint()
    }
    CurveCanvas {
        id: hpfCanvas
        objectName: "hpfCurve"
        band: RQEQGraphCalc.Band5
        visible: root.hpfCurveVisible
        strokeColor: d.compEqOn ? root.activeStrokeColor : root.inactiveStrokeColor
        fillColor: d.compEqOn ? root.activeFillColor : root.inactiveFillColor
        onStrokeColorChanged: requestPaint()
    }
    CurveCanvas {
        id: bandCanvas
        objectName: "bandCurve"
        band: root.currentBandIndex
        visible: root.bandVisible
        strokeColor: "#cccccc"
        lineWidth: 1
        filled: false
    }

    Rectangle {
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
        width: 24
        height: 24
    }

    Repeater {
        id: handles
        model: 5
        GraphHandle {
            id: handleItem
            required property int index
            objectName: "handle" + text
            text: index === 4 ? "H" : String(index + 1)
            visible: root.bandVisible && d.ready
            highlighted: root.currentBandIndex === index
            z: highlighted ? 2 : 1
            x: d.handleX(index, d.revision)
            y: d.handleY(index, d.revision)

            MouseArea {
                property point grabOffset
                anchors.fill: parent
                preventStealing: true
                onPressed: (mouse) => {
                    root.forceActiveFocus()
                    root.currentBandIndex = handleItem.index
                    if (mouse.modifiers & Qt.ControlModifier) {
                        d.resetGain(handleItem.index)
                        mouse.accepted = false
                        return
                    }
                    var centre = mapToItem(root, mouse.x, mouse.y)
                    grabOffset = Qt.point(handleItem.x - centre.x, handleItem.y - centre.y)
                    handleItem.grabbed = true
                    feedback.x = handleItem.x - feedback.width / 2
                    feedback.y = handleItem.y - feedback.height / 2
                }
                onPositionChanged: (mouse) => {
                    if (!handleItem.grabbed)
                        return
                    d.dragging = true
                    var p = mapToItem(root, mouse.x, mouse.y)
                    feedback.x = p.x + grabOffset.x - feedback.width / 2
                    feedback.y = p.y + grabOffset.y - feedback.height / 2
                    d.dragTo(handleItem.index, p.x + grabOffset.x, p.y + grabOffset.y)
                }
                onReleased: { handleItem.grabbed = false; d.dragging = false }
                onCanceled: { handleItem.grabbed = false; d.dragging = false }
                onDoubleClicked: d.resetGain(handleItem.index)
            }
        }
    }
}

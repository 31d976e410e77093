import QtQuick
import QtTest
import ruvaka.rqframework 1.0
import TKController
import TKController.Graph

// The graph views over the mixer's own implementations and the virtual mixer: a parameter
// written through an accessor moves the curve and the handle, and a drag writes values that
// read back through an accessor.
TestCase {
    id: testCase
    name: "GraphsReal"
    width: 640
    height: 480
    visible: true
    when: windowShown

    readonly property string virtualID: "tk46-virtual-device"

    Component { id: accessorComponent; RQParameterAccessor {} }
    Component { id: eqComponent; ChannelEQGraph { width: 480; height: 250; bandVisible: true } }
    Component { id: compComponent; ChannelCompGraph { width: 300; height: 300; bandVisible: true } }
    Component { id: tallCompComponent; ChannelCompGraph { y: 40; width: 300; height: 400; bandVisible: true } }

    function accessor(paramID) {
        return createTemporaryObject(accessorComponent, testCase, { deviceID: virtualID, paramID: paramID })
    }
    function value(paramID) { return accessor(paramID).current(RQParameterAccessor.Value) }
    function gainAt(graph, band, hz) {
        var calc = graph.calculator
        var path = calc.generateGraphPath(band)
        return calc.gainFromCanvasY(path[Math.round(calc.canvasXFromFreq(hz))].y)
    }
    function drag(graph, handle, x, y) {
        mousePress(handle, handle.width / 2, handle.height / 2)
        mouseMove(graph, (handle.x + x) / 2, (handle.y + y) / 2)
        mouseMove(graph, x, y)
        mouseRelease(graph, x, y)
    }

    function initTestCase() {
        tryCompare(TK46ConnectionWatcher, "currentDeviceID", virtualID)
    }

    function test_eqBandGainMovesTheCurveAndItsHandle() {
        var g = createTemporaryObject(eqComponent, testCase)
        tryVerify(function () { return g.ready })
        var f = value(RQParamID.MIC1_EQ_ML_FREQ)
        verify(f > 20 && f < 20000)
        var gain = accessor(RQParamID.MIC1_EQ_ML_GAIN)
        gain.setCurrent(0, RQParameterAccessor.Value)
        var before = gainAt(g, RQEQGraphCalc.BandAll, f)
        gain.setCurrent(6, RQParameterAccessor.Value)
        fuzzyCompare(gain.current(RQParameterAccessor.Value), 6, 1e-6)
        fuzzyCompare(gainAt(g, RQEQGraphCalc.BandAll, f) - before, 6, 0.05)
        fuzzyCompare(gainAt(g, RQEQGraphCalc.Band2, f), 6, 0.05)
        fuzzyCompare(g.handle(1).y, g.calculator.canvasYFromGain(6), 1e-6)
        fuzzyCompare(g.handle(1).x, g.calculator.canvasXFromFreq(f), 1e-6)
    }

    function test_draggingABandHandleWritesFrequencyAndGain() {
        var g = createTemporaryObject(eqComponent, testCase)
        tryVerify(function () { return g.ready })
        var calc = g.calculator
        drag(g, g.handle(1), calc.canvasXFromFreq(2000), calc.canvasYFromGain(-9))
        // The mixer keeps the nearest step of each table.
        var f = value(RQParamID.MIC1_EQ_ML_FREQ)
        verify(Math.abs(Math.log(f / 2000)) < 0.06, "frequency " + f)
        fuzzyCompare(value(RQParamID.MIC1_EQ_ML_GAIN), -9, 0.3)
        fuzzyCompare(g.handle(1).x, calc.canvasXFromFreq(f), 1e-6)
    }

    function test_compressorFollowsAndWritesThresholdAndRatio() {
        var g = createTemporaryObject(compComponent, testCase)
        tryVerify(function () { return g.ready })
        var calc = g.calculator
        var threshold = accessor(RQParamID.MIC1_COMP_THRESHOLD)
        threshold.setCurrent(-30, RQParameterAccessor.Value)
        var t = g.handle("threshold")
        fuzzyCompare(t.x, calc.canvasXFromInput(threshold.current(RQParameterAccessor.Value)), 1e-6)

        drag(g, t, calc.canvasXFromInput(-12), t.y)
        fuzzyCompare(threshold.current(RQParameterAccessor.Value), -12, 1)

        // The bottom of the ratio handle's travel is ∞:1, the end of the mixer's ratio table.
        var r = g.handle("ratio")
        drag(g, r, r.x, t.y + 100)
        var ratio = accessor(RQParamID.MIC1_COMP_RATIO)
        compare(ratio.current(RQParameterAccessor.Index), ratio.maximum(RQParameterAccessor.Index))
        compare(ratio.current(RQParameterAccessor.Value), Infinity)
        // Then the curve above the threshold is flat.
        var path = calc.generateGraphPath()
        var gain = value(RQParamID.MIC1_COMP_OUTGAIN)
        var out = calc.outputFromCanvasY(path[Math.round(calc.canvasXFromInput(10))].y)
        verify(Math.abs(out - (threshold.current(RQParameterAccessor.Value) + Math.max(-1000, gain))) < 16,
               "output " + out)
    }

    // The "R" handle follows the pointer: down never lowers the ratio, up never raises it, and
    // one pixel moves the mixer's ratio by at most one step of its table.
    function test_ratioHandleFollowsThePointer() {
        var g = createTemporaryObject(tallCompComponent, testCase)
        tryVerify(function () { return g.ready })
        accessor(RQParamID.MIC1_COMP_OUTGAIN).setCurrent(0, RQParameterAccessor.Value)
        accessor(RQParamID.MIC1_COMP_THRESHOLD).setCurrent(-60, RQParameterAccessor.Value)
        var ratio = accessor(RQParamID.MIC1_COMP_RATIO)
        var r = g.handle("ratio")
        var bottom = g.handle("threshold").y

        // Press exactly on a pixel, so that each move is a whole number of pixels.
        function press() {
            var y = Math.round(r.y)
            mousePress(g, r.x, y)
            return y
        }
        function index() { return ratio.current(RQParameterAccessor.Index) }

        ratio.setCurrent(1, RQParameterAccessor.Value)
        var y = press()
        var last = index()
        for (; y <= bottom + 5; ++y) {
            mouseMove(g, r.x, y)
            verify(index() >= last, "down to " + y + ": index " + last + " then " + index())
            last = index()
        }
        compare(last, ratio.maximum(RQParameterAccessor.Index))
        for (; y >= -5; --y) {
            mouseMove(g, r.x, y)
            verify(index() <= last, "up to " + y + ": index " + last + " then " + index())
            last = index()
        }
        mouseRelease(g, r.x, y)
        compare(last, ratio.minimum(RQParameterAccessor.Index))

        var starts = [1, 2, 4, 20]
        for (var i = 0; i < starts.length; ++i) {
            for (var d = -1; d <= 1; d += 2) {
                ratio.setCurrent(starts[i], RQParameterAccessor.Value)
                var before = index()
                var at = press()
                mouseMove(g, r.x, at + d)
                mouseRelease(g, r.x, at + d)
                var moved = index() - before
                verify(d > 0 ? moved >= 0 && moved <= 1 : moved <= 0 && moved >= -1,
                       starts[i] + ":1 moved " + d + " px: " + ratio.current(RQParameterAccessor.Value))
            }
        }
    }
}

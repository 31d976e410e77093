import QtQuick
import QtTest
import ruvaka.rqframework
import TKController.Graph

// The graph views over the fake mixer: what they push to their calculators, what their
// handles write, and that bad input draws nothing non-finite.
TestCase {
    id: testCase
    name: "GraphViews"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component { id: eqComponent; ChannelEQGraph { width: 480; height: 250; bandVisible: true } }
    Component { id: compComponent; ChannelCompGraph { width: 300; height: 300; bandVisible: true } }
    Component { id: bareCompComponent; CompGraph { width: 100; height: 100 } }
    Component {
        id: anchoredCompComponent
        Rectangle {
            width: 200; height: 250
            property alias graph: inner
            CompGraph { id: inner; anchors.fill: parent; anchors.margins: 20; bandVisible: true }
        }
    }
    Component { id: companderComponent; ChannelCompanderGraph { width: 300; height: 300; bandVisible: true } }

    function init() { world.reset() }

    function eqGraph() {
        var g = createTemporaryObject(eqComponent, testCase)
        tryVerify(function () { return g.ready })
        return g
    }
    function gainAt(graph, band, hz) {
        var calc = graph.calculator
        var path = calc.generateGraphPath(band)
        var column = Math.round(calc.canvasXFromFreq(hz))
        return calc.gainFromCanvasY(path[column].y)
    }
    function allFinite(points) {
        for (var i = 0; i < points.length; ++i) {
            if (!isFinite(points[i].x) || !isFinite(points[i].y))
                return false
        }
        return true
    }

    function test_eqFollowsItsParameters() {
        var g = eqGraph()
        compare(gainAt(g, RQEQGraphCalc.BandAll, 500), 0)
        world.setIndex(RQParamID.MIC1_EQ_ML_GAIN, 60)  // +6 dB at 500 Hz
        fuzzyCompare(gainAt(g, RQEQGraphCalc.BandAll, 500), 6, 0.05)
        fuzzyCompare(g.handle(1).y, g.calculator.canvasYFromGain(6), 1e-6)
        // An unknown filter text leaves band 1 flat; "Shelving" makes it a shelf.
        world.setIndex(RQParamID.MIC1_EQ_L_GAIN, 60)
        verify(gainAt(g, RQEQGraphCalc.Band1, 100) > 5)
        world.setText(RQParamID.MIC1_EQ_L_FILTER, "Notch")
        compare(gainAt(g, RQEQGraphCalc.Band1, 100), 0)
        world.setText(RQParamID.MIC1_EQ_L_FILTER, "Shelving")
        fuzzyCompare(gainAt(g, RQEQGraphCalc.Band1, 20), 6, 0.1)
    }

    function test_hpfOnWithEqOffShowsTheHpfCurve() {
        var g = eqGraph()
        world.setIndex(RQParamID.MIC1_COMP_EQ_ONF, 1)
        world.setIndex(RQParamID.MIC1_EQ_ONF, 1)
        verify(g.active)
        compare(g.sumOpacity, 1)
        // With the EQ on, the HPF is part of the sum.
        world.setIndex(RQParamID.MIC1_HPF_ONF, 1)
        verify(!g.hpfCurveVisible)
        verify(g.active)
        fuzzyCompare(gainAt(g, RQEQGraphCalc.BandAll, 80), -3.01, 0.1)
        // EQ off: the HPF curve at full strength, the sum faded.
        world.setIndex(RQParamID.MIC1_EQ_ONF, 0)
        verify(g.hpfCurveVisible)
        compare(g.sumOpacity, 0.2)
        verify(!g.active)
        fuzzyCompare(gainAt(g, RQEQGraphCalc.Band5, 80), -3.01, 0.1)
        world.setIndex(RQParamID.MIC1_HPF_ONF, 0)
        verify(!g.hpfCurveVisible)
        compare(g.sumOpacity, 1)
        compare(gainAt(g, RQEQGraphCalc.BandAll, 80), 0)
    }

    function test_draggingTheHpfHandleWritesOnlyItsFrequency() {
        var g = eqGraph()
        world.setIndex(RQParamID.MIC1_HPF_FREQ, 40)  // clear of band 1's handle
        var h = g.handle(4)
        verify(h.visible)
        var before = world.changes(RQParamID.MIC1_EQ_L_GAIN) + world.changes(RQParamID.MIC1_EQ_ML_GAIN)
        var x = g.calculator.canvasXFromFreq(1000)
        mousePress(h, h.width / 2, h.height / 2)
        mouseMove(g, x, 20)
        mouseMove(g, x, 30)
        mouseRelease(g, x, 30)
        compare(g.currentBandIndex, RQEQGraphCalc.Band5)
        fuzzyCompare(world.index(RQParamID.MIC1_HPF_FREQ), 1000, 15)
        compare(world.changes(RQParamID.MIC1_EQ_L_GAIN) + world.changes(RQParamID.MIC1_EQ_ML_GAIN), before)
        compare(world.index(RQParamID.MIC1_EQ_L_FREQ), 100)
    }

    function test_draggingABandHandleWritesFrequencyAndGain() {
        var g = eqGraph()
        var h = g.handle(2)
        var x = g.calculator.canvasXFromFreq(4000)
        var y = g.calculator.canvasYFromGain(10)
        mousePress(h, h.width / 2, h.height / 2)
        mouseMove(g, x - 5, y)
        mouseMove(g, x, y)
        mouseRelease(g, x, y)
        fuzzyCompare(world.index(RQParamID.MIC1_EQ_MH_FREQ), 4000, 40)
        fuzzyCompare(world.index(RQParamID.MIC1_EQ_MH_GAIN), 100, 1)
        fuzzyCompare(h.x, x, 1)
    }

    function test_ctrlPressOrDoubleClickResetsTheGain() {
        var g = eqGraph()
        world.setIndex(RQParamID.MIC1_EQ_ML_GAIN, 50)
        var h = g.handle(1)
        mousePress(h, h.width / 2, h.height / 2, Qt.LeftButton, Qt.ControlModifier)
        mouseRelease(h, h.width / 2, h.height / 2, Qt.LeftButton, Qt.ControlModifier)
        compare(world.index(RQParamID.MIC1_EQ_ML_GAIN), 0)
        compare(g.currentBandIndex, RQEQGraphCalc.Band2)
        world.setIndex(RQParamID.MIC1_EQ_MH_GAIN, -70)
        h = g.handle(2)
        mouseDoubleClickSequence(h, h.width / 2, h.height / 2)
        compare(world.index(RQParamID.MIC1_EQ_MH_GAIN), 0)
    }

    // The wheel acts once 15 units (an eighth of angleDelta) have gathered: down lowers the
    // current band's gain by 0.1 dB.
    function test_wheelStepsGatherBeforeActing() {
        var g = eqGraph()
        g.currentBandIndex = RQEQGraphCalc.Band3
        world.setIndex(RQParamID.MIC1_EQ_MH_GAIN, 20)
        mouseWheel(g, 10, 10, 0, 60)
        compare(world.index(RQParamID.MIC1_EQ_MH_GAIN), 20)
        mouseWheel(g, 10, 10, 0, 60)
        compare(world.index(RQParamID.MIC1_EQ_MH_GAIN), 19)
        mouseWheel(g, 10, 10, 0, -120)
        compare(world.index(RQParamID.MIC1_EQ_MH_GAIN), 20)

        // What gathered on one band (the HPF has no gain) never acts on another.
        world.setIndex(RQParamID.MIC1_EQ_ML_GAIN, 20)
        var cases = [[RQEQGraphCalc.Band5, 2], [RQEQGraphCalc.Band3, 1]]  // [band, wheel steps]
        for (var i = 0; i < cases.length; ++i) {
            g.currentBandIndex = cases[i][0]
            for (var n = 0; n < cases[i][1]; ++n)
                mouseWheel(g, 10, 10, 0, 60)
            g.currentBandIndex = RQEQGraphCalc.Band2
            mouseWheel(g, 10, 10, 0, 60)
            compare(world.index(RQParamID.MIC1_EQ_ML_GAIN), 20, "after scrolling on band " + cases[i][0])
        }
        compare(world.index(RQParamID.MIC1_EQ_MH_GAIN), 20)
    }

    function test_keysStepTheCurrentBand() {
        var g = eqGraph()
        g.currentBandIndex = RQEQGraphCalc.Band2
        g.forceActiveFocus()
        keyClick(Qt.Key_Up)
        compare(world.index(RQParamID.MIC1_EQ_ML_GAIN), 1)
        keyClick(Qt.Key_Right)
        compare(world.index(RQParamID.MIC1_EQ_ML_FREQ), 501)
    }

    function test_compressorFollowsAndWritesItsParameters() {
        var g = createTemporaryObject(compComponent, testCase)
        tryVerify(function () { return g.ready })
        var calc = g.calculator
        // Threshold -20, 4:1, hard knee.
        var path = calc.generateGraphPath()
        fuzzyCompare(calc.outputFromCanvasY(path[Math.round(calc.canvasXFromInput(0))].y), -15, 0.5)
        world.setIndex(RQParamID.MIC1_COMP_OUTGAIN, 5)
        path = calc.generateGraphPath()
        fuzzyCompare(calc.outputFromCanvasY(path[Math.round(calc.canvasXFromInput(0))].y), -10, 0.5)
        var t = g.handle("threshold")
        fuzzyCompare(t.x, calc.canvasXFromInput(-20), 1e-6)
        fuzzyCompare(t.y, calc.canvasYFromOutput(-15), 1e-6)

        // Dragging "T" writes the threshold, clamped to its range.
        mousePress(t, t.width / 2, t.height / 2)
        mouseMove(g, calc.canvasXFromInput(-35), t.y)
        mouseMove(g, calc.canvasXFromInput(-30), t.y)
        mouseRelease(g, calc.canvasXFromInput(-30), t.y)
        fuzzyCompare(world.index(RQParamID.MIC1_COMP_THRESHOLD), -30, 1)
        mousePress(t, t.width / 2, t.height / 2)
        mouseMove(g, 0, t.y)
        mouseMove(g, -50, t.y)
        mouseRelease(g, -50, t.y)
        compare(world.index(RQParamID.MIC1_COMP_THRESHOLD), -60)

        // The "R" travel runs from the threshold handle (∞:1) to the top (1:1): halfway up is
        // 2:1, a quarter up 4:1, and the handle stays under the pointer.
        var r = g.handle("ratio")
        var bottom = t.y
        var top = calc.canvasYFromOutput(20 + 5)
        var expected = [[2, 2], [4, 4], [1, 1]]
        for (var i = 0; i < expected.length; ++i) {
            var y = expected[i][0] === 1 ? -40 : bottom - (bottom - top) / expected[i][0]
            mousePress(r, r.width / 2, r.height / 2)
            compare(g.selectedHandle, "ratio")
            mouseMove(g, r.x, r.y - 10)
            mouseMove(g, r.x, y)
            mouseRelease(g, r.x, y)
            compare(world.index(RQParamID.MIC1_COMP_RATIO), expected[i][1], "at 1/" + expected[i][0] + " of the travel")
            verify(Math.abs(r.y - Math.max(0, y)) <= 1, "handle at " + r.y + ", pointer at " + y)
        }
    }

    function test_compressorWithoutParametersDrawsAHardKneeLine() {
        var g = createTemporaryObject(bareCompComponent, testCase)
        tryVerify(function () { return g.ready })
        var path = g.calculator.generateGraphPath()
        compare(path.length, 101)
        verify(allFinite(path))
        fuzzyCompare(g.calculator.outputFromCanvasY(path[50].y), -30, 1e-9)  // unity: ratio 1:1
    }

    Component { id: smallCompComponent; CompGraph { width: 100; height: 100; bandVisible: true; handleSize: 12; handleFontPixelSize: 8 } }
    Component { id: multibandComponent; MultibandGraph { width: 300; height: 150 } }

    // Each handle's letters take the size its graph asks for.
    function test_handleTextTakesTheHandlesFontSize() {
        var cases = [
            [compComponent, "ratio", 15], [smallCompComponent, "ratio", 8],
            [smallCompComponent, "threshold", 8], [multibandComponent, "handleLM", 12],
        ]
        for (var i = 0; i < cases.length; ++i) {
            var g = createTemporaryObject(cases[i][0], testCase)
            var h = cases[i][0] === multibandComponent ? findChild(g, cases[i][1]) : g.handle(cases[i][1])
            verify(h, cases[i][1])
            compare(h.contentItem.font.pixelSize, cases[i][2], "case " + i)
            verify(h.contentItem.font.bold)
        }
    }

    // A graph that gets its size from anchors places its handles on that size.
    function test_handlesFollowASizeThatArrivesLate() {
        var frame = createTemporaryObject(anchoredCompComponent, testCase)
        var g = frame.graph
        tryVerify(function () { return g.ready })
        compare(g.handle("threshold").x, g.calculator.canvasXFromInput(0))
        compare(g.handle("threshold").x, 128)
        frame.width = 300
        compare(g.handle("threshold").x, 208)
    }

    Component { id: spyComponent; SignalSpy {} }
    Component {
        id: hiddenEqComponent
        Item {
            visible: false
            width: 480; height: 250
            property alias graph: inner
            EQGraph { id: inner; anchors.fill: parent }
        }
    }

    // A graph built while hidden (a page made in the background) shows its curve when it is shown.
    function test_aGraphBuiltHiddenDrawsItsCurveWhenShown() {
        var holder = createTemporaryObject(hiddenEqComponent, testCase)
        var g = holder.graph
        var painted = createTemporaryObject(spyComponent, testCase,
                                            { target: findChild(g, "sumCurve"), signalName: "painted" })
        painted.wait(30000)  // the paint asked for while hidden has run
        holder.visible = true
        // The grab is the window's own pixels: a column with no curve is all background.
        var column = Math.round(g.width / 3)
        tryVerify(function () {
            var image = grabImage(g)
            for (var y = 1; y < image.height; ++y) {
                if (!Qt.colorEqual(image.pixel(column, y), image.pixel(column, 0)))
                    return true
            }
            return false
        }, 30000, "the sum curve is drawn")
    }

    function test_companderWritesItsDrags() {
        var g = createTemporaryObject(companderComponent, testCase)
        compare(g.threshold, -20)
        compare(g.widthParam, 10)
        g.thresholdDragged({ current: -25 })
        compare(world.index(RQParamID.MIC1_COMPANDER_H_THRESHOLD), -25)
        g.type = "companderS"
        compare(g.threshold, -30)
        g.type = "nonsense"
        compare(g.companderType, "companderS")
        g.widthParamDragged({ current: 12 })
        compare(world.index(RQParamID.MIC1_COMPANDER_S_WIDTH), 12)
    }

    // Zero and negative canvases, an unknown band and extreme settings draw nothing odd.
    function test_badInputGivesFinitePictures() {
        var g = eqGraph()
        var calc = g.calculator
        compare(calc.generateGraphPath(11).length, 0)
        compare(calc.generateGraphPath(RQEQGraphCalc.InvalidBandID).length, 0)
        world.setIndex(RQParamID.MIC1_EQ_ML_FREQ, 20)
        world.setIndex(RQParamID.MIC1_EQ_ML_GAIN, -180)
        world.setIndex(RQParamID.MIC1_EQ_ML_Q, 1)
        world.setIndex(RQParamID.MIC1_EQ_MH_FREQ, 20000)
        world.setIndex(RQParamID.MIC1_EQ_MH_GAIN, 180)
        world.setIndex(RQParamID.MIC1_EQ_MH_Q, 100)
        world.setIndex(RQParamID.MIC1_HPF_ONF, 1)
        verify(allFinite(calc.generateGraphPath(RQEQGraphCalc.BandAll)))
        g.width = 0
        compare(calc.generateGraphPath(RQEQGraphCalc.BandAll).length, 1)
        verify(allFinite(calc.generateGraphPath(RQEQGraphCalc.BandAll)))
        g.width = -20
        compare(calc.canvasWidth, 0)
        for (var b = 0; b < 5; ++b) {
            verify(isFinite(g.handle(b).x))
            verify(isFinite(g.handle(b).y))
        }
    }
}

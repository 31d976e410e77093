import QtQuick
import QtTest
import "../../qml/TKController/Graph/GraphLogic.js" as Logic

// The graph views' formulas as tables.
TestCase {
    name: "GraphLogic"

    function test_eqFilterText_data() {
        return [
            { tag: "shelving, band 1", text: "Shelving", band: 0, type: 2 },
            { tag: "shelving, band 4", text: "Shelving", band: 3, type: 3 },
            { tag: "bell", text: "Bell", band: 0, type: 0 },
            { tag: "empty", text: "", band: 3, type: 0 },
            { tag: "LPF", text: "LPF", band: 3, type: 9 },
            { tag: "unknown", text: "Notch", band: 0, type: 10 },
            { tag: "case matters", text: "bell", band: 0, type: 10 },
        ]
    }
    function test_eqFilterText(data) {
        compare(Logic.eqFilterType(data.text, data.band), data.type)
    }

    function test_shelvingBandsUseTheirFixedQ() {
        compare(Logic.eqBandQ(0, "Shelving", 5), 2.3)
        compare(Logic.eqBandQ(3, "Shelving", 5), 1.7)
        compare(Logic.eqBandQ(0, "Bell", 5), 5)
    }

    function test_compressorInputs() {
        compare(Logic.compGain(-Infinity), -1000)
        compare(Logic.compGain(-2000), -1000)
        compare(Logic.compGain(undefined), 0)
        compare(Logic.compGain(3.5), 3.5)
        compare(Logic.compRatio(4), 0.75)
        compare(Logic.compRatio(Infinity), 1)
        compare(Logic.compRatio(1), 0)
        compare([0, 1, 2, 3, -1].map(function (i) { return Logic.compKnee(i, true) }), [30, 15, 0, 0, 0])
        compare(Logic.compKnee(0, false), 0)
    }

    // The top of the "R" travel is 1:1, the bottom ∞:1; beyond either end it is clamped.
    function test_ratioHandle() {
        var cases = [
            // [y, offset, ratio]
            [0, 0, 1], [-50, 0, 1], [200, 0, Infinity], [300, 0, Infinity],
            [100, 0, 2], [150, 0, 4], [100, 50, 4], [190, 0, 20],
        ]
        for (var i = 0; i < cases.length; ++i)
            compare(Logic.ratioFromHandle(200, 0, cases[i][0], cases[i][1]), cases[i][2], "y " + cases[i][0])
        compare(Logic.ratioFromHandle(100, 100, 50, 0), Infinity)  // no travel
    }

    function test_compander() {
        var out = Logic.companderOutputs("companderH", -20, 4, 10, 0, -80, 20)
        compare(out.length, 102)
        function at(db) { return out[db + 80] }
        // grc = -20 * (1/4 - 1) = 15
        compare(at(-20), -5)
        compare(at(0), 0)
        compare(at(-25), -10)            // flat +15 between -30 and -20
        compare(at(-40), -40 + 15 - 40)  // expansion of 4 below -30
        compare(at(10), 0)               // the ceiling
        compare(at(-10), -10 + 15 - 7.5)
        // The soft type expands by 0.5, another type not at all.
        compare(Logic.companderOutputs("companderS", -20, 4, 10, 0, -80, 20)[40], -40 + 15 - 5)
        compare(Logic.companderOutputs("other", -20, 4, 10, 0, -80, 20)[40], -40 + 15)
        // threshold × (1/ratio - 1) is limited to 18.
        compare(Logic.companderOutputs("companderH", -40, 10, 0, 0, -80, 20)[40], -40 + 18)
        compare(Logic.companderPlotY(20, -80, 20, 200), 0)
        compare(Logic.companderPlotX(-80, -80, 20, 200), 0)
        compare(Logic.companderDbFromX(100, -80, 20, 200), -30)
    }

    function test_gate() {
        // 500 × 100 canvas, -80..20 dB.
        var g = Logic.gateGeometry(0, -40, 500, 100, -80, 20)
        compare(g.xMax, 400)
        compare(g.yMin, 20)
        compare(g.thresholdX, 400)
        compare(g.rangeHandleY, 60)
        // Back from the handle to the value.
        compare(Logic.gateRangeFromY(60, 0, 100, 20, 100, 0), -40)
        var t = Logic.gateGeometry(-30, -40, 500, 100, -80, 20)
        fuzzyCompare(Logic.gateThresholdFromX(t.thresholdX, 500, 400, 100), -30, 1e-9)
        fuzzyCompare(Logic.gateRangeFromY(t.thresholdY - t.rangePixel, 0, 100, 20, 100, -30), -40, 1e-9)
        // The threshold handle never goes right of the 0 dB column; the range stays inside.
        compare(Logic.gateGeometry(15, -40, 500, 100, -80, 20).thresholdHandleX, 400)
        compare(Logic.gateGeometry(0, -500, 500, 100, -80, 20).rangeHandleY, 100)
        compare(Logic.gateGeometry(0, 30, 500, 100, -80, 20).rangeHandleY, 20)
        // A range of minus infinity draws as the graph's minimum.
        compare(Logic.gateGeometry(0, -Infinity, 500, 100, -80, 20).rangePixel, -80)
    }

    function test_ducker() {
        var g = Logic.duckerGeometry(1, 0, 1, 120, 60)
        compare(g.rangeY, 10)
        compare(g.attackX, 10)
        compare(g.decayX, 110)
        compare(Logic.duckerRangeFromY(10, 60), 1)
        compare(Logic.duckerRangeFromY(0, 60), 1)
        compare(Logic.duckerRangeFromY(50, 60), 0)
        compare(Logic.duckerAttackFromX(30, 120), 1)
        compare(Logic.duckerAttackFromX(20, 120), 0.5)
        compare(Logic.duckerDecayFromX(0, 120), 0)
        compare(Logic.duckerDecayFromX(85, 120), 0.5)
    }

    // Crossovers map into their own thirds of the width, so they cannot cross.
    function test_multibandCrossoversKeepToTheirRanges() {
        var w = 600
        compare(Logic.scaled(0, Logic.lmXoverRange, w), 100)
        compare(Logic.scaled(1, Logic.lmXoverRange, w), 300)
        compare(Logic.scaled(0, Logic.mhXoverRange, w), 300)
        compare(Logic.scaled(1, Logic.mhXoverRange, w), 500)
        compare(Logic.clamp01(Logic.normalised(50, Logic.lmXoverRange, w)), 0)
        compare(Logic.clamp01(Logic.normalised(450, Logic.lmXoverRange, w)), 1)
        compare(Logic.normalised(200, Logic.lmXoverRange, w), 0.5)
        compare(Logic.clamp01(Logic.normalised(250, Logic.mhXoverRange, w)), 0)
        compare(Logic.scaled(0.8, Logic.gainRange, 200), 160)
    }

    function test_reverbAndDelayPictures() {
        // Longest reverb time: 3 % of the first bar's length per bar; shortest: 23 %.
        var longTail = Logic.reverbBars(0, 1, 600, 120)
        compare(longTail.length, 7)
        fuzzyCompare(longTail[1].top - longTail[0].top, 100 * 0.03, 1e-9)
        var shortTail = Logic.reverbBars(0, 0, 600, 120)
        fuzzyCompare(shortTail[1].top - shortTail[0].top, 100 * 0.23, 1e-9)
        compare(shortTail.length, 5)  // the sixth top would lie below the canvas
        compare(Logic.reverbBars(1, 1, 600, 120)[0].x, 5 + 30 + 100)
        // Each bar loses (3 % + (1 - feedback)²) of the first one's 80 px and stops below twice
        // the 12 px dot; the step is a bar (10) and a gap of 380/11 stretched by the time.
        var delays = [
            // [time rate, feedback rate, bars, loss per bar, step]
            [0, 1, 12, 80 * 0.03, 10 + 380 / 11],
            [0.5, 0.75, 8, 80 * (0.03 + 0.0625), 10 + 2 * 380 / 11],
            [1, 0.5, 3, 80 * (0.03 + 0.25), 10 + 3 * 380 / 11],
        ]
        for (var i = 0; i < delays.length; ++i) {
            var bars = Logic.delayBars(delays[i][0], delays[i][1], 600, 100)
            compare(bars.length, delays[i][2], "row " + i)
            fuzzyCompare(bars[0].length - bars[1].length, delays[i][3], 1e-9)
            fuzzyCompare(bars[1].top - bars[0].top, delays[i][3] / 2, 1e-9)
            fuzzyCompare(bars[1].x - bars[0].x, delays[i][4], 1e-9)
        }
        compare(Logic.delayBars(0, 0, 600, 100).length, 1)  // no feedback loses 103 %
        compare(Logic.rate(64, 0, 128), 0.5)
        compare(Logic.rate(undefined, 0, 127), 0)
        compare(Logic.rate(5, 5, 5), 0)
    }
}

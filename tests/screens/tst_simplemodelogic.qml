import QtQuick
import QtTest
import TKController.SimpleMode

// Simple mode's decisions and drawing formulas as tables.
TestCase {
    name: "SimpleModeLogic"

    function test_vocalPitchName_data() {
        return [
            { tag: "below the range", value: -4, want: "bass" },
            { tag: "0", value: 0, want: "bass" },
            { tag: "1", value: 1, want: "alto" },
            { tag: "2", value: 2, want: "soprano" },
            { tag: "above the range", value: 9, want: "soprano" }
        ]
    }
    function test_vocalPitchName(data) {
        compare(SimpleModeLogic.vocalPitchName(data.value), data.want)
    }

    function test_registryCoversEveryAnswerCombination() {
        var seen = {}
        var ranges = ["bass", "alto", "soprano"]
        ranges.forEach(function (range) {
            ["talk", "sing"].forEach(function (use) {
                ["dynamic", "condenser", "headset"].forEach(function (mic) {
                    var id = SimpleModeLogic.presetIdFor(SimpleModeLogic.presetKey(range, use, mic))
                    verify(/^\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\}$/.test(id), range + use + mic)
                    verify(!seen[id], "each combination has its own preset")
                    seen[id] = true
                })
            })
        })
        compare(SimpleModeLogic.presetIdFor("alto.sing.condenser"), "{fc32cd46-a8e3-437f-85c1-e732cfec7ebc}")
        compare(SimpleModeLogic.presetIdFor("alto.sing.ribbon"), "")
        compare(SimpleModeLogic.presetIdFor("toString"), "", "no inherited names")
    }

    function test_sineBump_data() {
        var lambda = 20 * 6
        return [
            { tag: "at the vertex", x: 300, v: 300, a: -100, want: -100 },
            { tag: "a quarter period out", x: 300 + lambda * Math.PI / 2, v: 300, a: -100, want: -50 },
            { tag: "at the window's edge", x: 300 - lambda * Math.PI, v: 300, a: -100, want: 0 },
            { tag: "past the window", x: 300 + lambda * Math.PI + 1, v: 300, a: -100, want: 0 },
            { tag: "vertex left of the canvas", x: 0, v: -1, a: -100, want: 0 }
        ]
    }
    function test_sineBump(data) {
        fuzzyCompare(SimpleModeLogic.sineBump(data.x, data.v, 6, data.a), data.want, 1e-9)
    }

    function test_metaballOutline_data() {
        return [
            { tag: "a zero radius draws nothing", c: [0, 0, 0, 50, 0, 40], kind: "none" },
            { tag: "far apart: two circles", c: [0, 0, 100, 500, 0, 70], kind: "circles", count: 2 },
            { tag: "one inside the other: the larger", c: [0, 0, 40, 10, 0, 100], kind: "circles", count: 1, r: 100 },
            { tag: "overlapping: one closed path", c: [-110, 0, 100, 120, 0, 70], kind: "path" },
            { tag: "apart within reach: one closed path", c: [-150, 0, 60, 150, 0, 80], kind: "path" }
        ]
    }
    function test_metaballOutline(data) {
        var c = data.c
        var outline = SimpleModeLogic.metaballOutline(c[0], c[1], c[2], c[3], c[4], c[5], 2.4, 0.8)
        if (data.kind === "none") {
            compare(outline, null)
            return
        }
        if (data.kind === "circles") {
            compare(outline.circles.length, data.count)
            if (data.r !== undefined)
                compare(outline.circles[0][2], data.r)
            return
        }
        var steps = outline.path.map(function (s) { return s[0] })
        compare(steps, ["moveTo", "bezierCurveTo", "arc", "bezierCurveTo", "arc", "closePath"])
        // The joining curves run from circle 1 to circle 2 and back.
        var start = outline.path[0], toSecond = outline.path[1], back = outline.path[3]
        fuzzyCompare(Math.hypot(start[1] - c[0], start[2] - c[1]), c[2], 1e-6)
        fuzzyCompare(Math.hypot(toSecond[5] - c[3], toSecond[6] - c[4]), c[5], 1e-6)
        fuzzyCompare(Math.hypot(back[5] - c[0], back[6] - c[1]), c[2], 1e-6)
        verify(outline.path[2][6] && outline.path[4][6], "both arcs counter-clockwise")
    }

    function test_drawMetaballLeavesTheContextAloneWithoutAPath() {
        var calls = []
        var ctx = {
            moveTo: function () { calls.push("moveTo") },
            arc: function () { calls.push("arc") },
            bezierCurveTo: function () { calls.push("bezierCurveTo") },
            closePath: function () { calls.push("closePath") }
        }
        verify(!SimpleModeLogic.drawMetaball(ctx, 0, 0, 0, 10, 0, 10))
        compare(calls.length, 0)
        verify(SimpleModeLogic.drawMetaball(ctx, 0, 0, 100, 500, 0, 70))
        compare(calls, ["moveTo", "arc", "moveTo", "arc"])
    }

    function test_triangleMorphRestartsFromWhereItIs() {
        var morph = new SimpleModeLogic.TriangleMorph("CENTER")
        compare(morph.current, SimpleModeLogic.triangleFrames["CENTER"])
        verify(morph.retarget("LEFT"))
        morph.setProgress(0.4)
        var midway = JSON.parse(JSON.stringify(morph.current))
        verify(morph.retarget("RIGHT"))
        morph.setProgress(0)
        compare(morph.current, midway, "no jump at the restart")
        morph.setProgress(1)
        compare(morph.current, SimpleModeLogic.triangleFrames["RIGHT"])
        verify(!morph.retarget("UP"))
        compare(morph.current, SimpleModeLogic.triangleFrames["RIGHT"])
    }

    // A recall queue over hooks that record; recalls settle when the test says so.
    function makeQueue(mode) {
        var log = { recalled: [], alerts: [], pending: [], closeAlert: null }
        var hooks = {
            mode: function () { return log.mode },
            recall: function (id) {
                log.recalled.push(id)
                return new Promise(function (resolve) { log.pending.push(resolve) })
            },
            alert: function (title, text) {
                log.alerts.push(title + "|" + text)
                return new Promise(function (resolve) { log.closeAlert = resolve })
            }
        }
        log.mode = mode
        log.queue = new SimpleModeLogic.RecallQueue(hooks)
        return log
    }

    function test_queueCarriesOutOnlyTheLastOfTheWaitingRequests() {
        var log = makeQueue("simple")
        log.queue.request("alto.sing.condenser")
        tryVerify(function () { return log.pending.length === 1 })
        log.queue.request("alto.talk.condenser")
        log.queue.request("alto.talk.dynamic")
        log.queue.request("bass.talk.dynamic")
        log.pending.shift()(true)
        tryVerify(function () { return log.pending.length === 1 })
        log.pending.shift()(true)
        wait(20)
        compare(log.recalled, [SimpleModeLogic.presetRegistry["alto.sing.condenser"],
                               SimpleModeLogic.presetRegistry["bass.talk.dynamic"]])
        compare(log.alerts.length, 0)
        compare(log.queue.requestCount, 0)
    }

    function test_queueOutsideSimpleModeDoesNothing() {
        var log = makeQueue("detail")
        log.queue.request("alto.sing.condenser")
        wait(20)
        compare(log.recalled.length, 0)
        compare(log.queue.requestCount, 0)
    }

    function test_failedRecallHoldsTheQueueUntilItsAlertCloses() {
        var log = makeQueue("simple")
        log.queue.request("soprano.sing.headset")
        tryVerify(function () { return log.pending.length === 1 })
        log.pending.shift()(false)
        tryVerify(function () { return log.alerts.length === 1 })
        compare(log.alerts[0], "Preset Recall Failed|reason: Recall function returns false.\nkey: soprano.sing.headset\npresetID: "
                + SimpleModeLogic.presetRegistry["soprano.sing.headset"])
        log.queue.request("bass.sing.headset")
        wait(20)
        compare(log.recalled.length, 1, "waits for the alert")
        log.closeAlert()
        tryVerify(function () { return log.recalled.length === 2 })
        compare(log.recalled[1], SimpleModeLogic.presetRegistry["bass.sing.headset"])
    }

    function test_unknownKeyAlertsWithoutRecalling() {
        var log = makeQueue("simple")
        log.queue.request("alto.sing.ribbon")
        tryVerify(function () { return log.alerts.length === 1 })
        compare(log.alerts[0], "Preset Recall Failed|Not found related preset. \nkey: alto.sing.ribbon")
        compare(log.recalled.length, 0)
    }
}

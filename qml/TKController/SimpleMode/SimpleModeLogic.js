.pragma library

// Simple mode's decisions and drawing formulas, free of any item so that they can be tested
// as tables.

// The factory preset for each answer combination, keyed "<range>.<use>.<microphone>". The
// ids are those of the built-in CH1 Simple presets.
var presetRegistry = {
    "alto.sing.condenser": "{fc32cd46-a8e3-437f-85c1-e732cfec7ebc}",
    "alto.sing.dynamic": "{6acd1a80-61f7-457e-92cd-289497e2e847}",
    "alto.sing.headset": "{f068e627-1c3e-4cd5-92ef-028d087e0c5e}",
    "alto.talk.condenser": "{e6136e73-2168-478d-ba45-5ab6ed679be5}",
    "alto.talk.dynamic": "{8a2eda0e-1359-40a3-a88e-5b38b414959e}",
    "alto.talk.headset": "{23822526-5c91-4d10-b32e-eebe11dec311}",
    "bass.sing.condenser": "{7a0dfde7-1dc7-4ed1-8561-4b885c571319}",
    "bass.sing.dynamic": "{0058b22e-448c-46e3-a7bd-322b101f46a4}",
    "bass.sing.headset": "{ce63b701-592c-4438-bafb-8251890ddd2d}",
    "bass.talk.condenser": "{e72048a4-1f03-47b1-8cd5-f725dfe84607}",
    "bass.talk.dynamic": "{b4240935-45ab-4c71-8720-b1ba468ce483}",
    "bass.talk.headset": "{886a7cee-90f6-457a-9027-3be57c3fafc4}",
    "soprano.sing.condenser": "{a8c43997-4fd9-44cf-9d45-f87168d07576}",
    "soprano.sing.dynamic": "{a3e1a363-e2cc-483a-8035-5f1e16740b04}",
    "soprano.sing.headset": "{8cc77809-9c66-48b7-9bfb-a4e5bcc2f1a0}",
    "soprano.talk.condenser": "{f0717f93-b6f9-4ae1-80b7-b3d5c111de9b}",
    "soprano.talk.dynamic": "{784e4157-4341-4864-a57e-1ba3345e76ef}",
    "soprano.talk.headset": "{74aca06f-e02b-40b2-befc-c61d3a4fbe5b}"
}

var recallFailedTitle = "Preset Recall Failed"
var skipMarker = "skip-recall"

// The voice range of a slider value; a stored value outside 0..2 goes to the nearer end.
function vocalPitchName(value) {
    var v = Number(value)
    if (isNaN(v))
        return "alto"
    if (v <= 0)
        return "bass"
    if (v >= 2)
        return "soprano"
    return "alto"
}

function presetKey(vocalPitch, useCase, microphone) {
    return vocalPitch + "." + useCase + "." + microphone
}

function presetIdFor(key) {
    return Object.prototype.hasOwnProperty.call(presetRegistry, key) ? presetRegistry[key] : ""
}

function errorText(error) {
    if (error && error.message !== undefined)
        return String(error.message)
    return String(error)
}

// The recall queue. `hooks` gives mode() (the current sound settings mode), recall(presetID)
// (a promise of the preset list's result) and alert(title, text) (a promise settled when the
// user closes the alert). Every request waits for the one before it; of the requests made
// while a recall runs or waits only the last is carried out, and a failure holds the queue
// only until its alert is closed.
function RecallQueue(hooks) {
    this.hooks = hooks
    this.process = Promise.resolve()
    this.requestCount = 0
}

RecallQueue.prototype.request = function (key) {
    var hooks = this.hooks
    var self = this
    if (hooks.mode() !== "simple")
        return this.process
    var presetID = presetIdFor(key)
    if (presetID === "") {
        this.process = this.process.then(function () {
            return hooks.alert(recallFailedTitle, "Not found related preset. \nkey: " + key)
        })
        return this.process
    }
    this.requestCount += 1
    this.process = this.process.then(function () {
        self.requestCount -= 1
        if (self.requestCount > 0)
            throw skipMarker
        return hooks.recall(presetID).then(function (result) {
            if (result === false)
                throw new Error("Recall function returns false.")
        })
    }).catch(function (error) {
        if (error === skipMarker)
            return undefined
        return hooks.alert(recallFailedTitle,
                           "reason: " + errorText(error) + "\nkey: " + key + "\npresetID: " + presetID)
    })
    return this.process
}

// One bump of the sine-wave background at column x: a raised cosine of wavelength 20 q
// around the vertex v, zero outside one period.
function sineBump(x, v, q, a) {
    var lambda = 20 * q
    if (v < 0 || x < v - Math.PI * lambda || x > v + Math.PI * lambda)
        return 0
    return a * (Math.cos((x - v) / lambda) + 1) / 2
}

// The sum of the three bumps at column x, for amplifiers a0..a2 (each a share of the height).
function sineOffset(x, width, height, a0, a1, a2) {
    return sineBump(x, width / 2 - 200, 6, -height * a0)
         + sineBump(x, width / 2, 4, -height * a1)
         + sineBump(x, width / 2 + 200, 6, -height * a2)
}

var sineAmplifiers = {
    "LEFT": [0.7, 0, 0],
    "CENTER": [0, 0.7, 0],
    "RIGHT": [0, 0, 0.7]
}

// The two triangles of the microphone background, six numbers each, relative to the centre.
var triangleFrames = {
    "LEFT": [[-230, -80, -140, -100, -120, 160], [-130, -80, 200, -40, 180, 150]],
    "CENTER": [[-200, -50, 0, -80, -160, 140], [20, -90, 235, 25, 120, 150]],
    "RIGHT": [[-215, -80, 170, -120, -130, 55], [170, -110, 235, 115, 82, 145]]
}

function copyShape(shape) {
    return shape.map(function (t) { return t.slice() })
}

function interpolateShape(start, target, progress) {
    return start.map(function (t, i) {
        return t.map(function (s, j) { return s + (target[i][j] - s) * progress })
    })
}

// A morph between two shapes: retarget() starts from wherever the shape is now, so a change
// during a running animation never jumps.
function TriangleMorph(frame) {
    this.start = copyShape(triangleFrames[frame])
    this.target = copyShape(triangleFrames[frame])
    this.current = copyShape(triangleFrames[frame])
}

TriangleMorph.prototype.retarget = function (frame) {
    var target = triangleFrames[frame]
    if (!target)
        return false
    this.start = copyShape(this.current)
    this.target = copyShape(target)
    return true
}

TriangleMorph.prototype.setProgress = function (progress) {
    this.current = interpolateShape(this.start, this.target, progress)
}

// Circles of the metaball background: for each pair, the "TIGHT" and "WIDE" sets as
// [dx1, r1, dx2, r2] around the centre.
var metaballPairs = [
    { tight: [-110, 100, 120, 70], wide: [-100, 99, 90, 108.8] },
    { tight: [-110, 100, 120, 70], wide: [-90, 94.5, 85, 94.4] },
    { tight: [-110, 100, 120, 70], wide: [-80, 90, 80, 80] }
]

function metaballCircles(pair, progress, cx, cy) {
    var t = metaballPairs[pair].tight, w = metaballPairs[pair].wide
    function at(i) { return t[i] + (w[i] - t[i]) * progress }
    return { x1: cx + at(0), y1: cy, r1: at(1), x2: cx + at(2), y2: cy, r2: at(3) }
}

// The outline joining two circles into one blob, as a list of drawing steps:
// null (nothing to draw), { circles: [[x, y, r], ...] } or { path: [...] } whose entries are
// ["moveTo", x, y], ["bezierCurveTo", c1x, c1y, c2x, c2y, x, y], ["arc", x, y, r, from, to, ccw]
// and ["closePath"].
function metaballOutline(x1, y1, r1, x2, y2, r2, handleSize, v) {
    handleSize = handleSize === undefined ? 2.4 : handleSize
    v = v === undefined ? 0.5 : v
    if (r1 === 0 || r2 === 0)
        return null
    var d = Math.sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1))
    if (d > r1 + 3 * r2)
        return { circles: [[x1, y1, r1], [x2, y2, r2]] }
    if (d <= Math.abs(r1 - r2))
        return { circles: [r1 >= r2 ? [x1, y1, r1] : [x2, y2, r2]] }
    var u1 = 0, u2 = 0
    if (d < r1 + r2) {
        u1 = Math.acos((r1 * r1 + d * d - r2 * r2) / (2 * r1 * d))
        u2 = Math.acos((r2 * r2 + d * d - r1 * r1) / (2 * r2 * d))
    }
    var a = Math.atan2(y2 - y1, x2 - x1)
    var s = Math.acos((r1 - r2) / d)
    var angle1 = a + u1 + (s - u1) * v
    var angle2 = a - u1 - (s - u1) * v
    var angle3 = a + Math.PI - u2 - (Math.PI - u2 - s) * v
    var angle4 = a - Math.PI + u2 + (Math.PI - u2 - s) * v
    function on(x, y, r, angle) { return [x + r * Math.cos(angle), y + r * Math.sin(angle)] }
    var p1 = on(x1, y1, r1, angle1), p2 = on(x1, y1, r1, angle2)
    var p3 = on(x2, y2, r2, angle3), p4 = on(x2, y2, r2, angle4)
    var d13 = Math.sqrt((p3[0] - p1[0]) * (p3[0] - p1[0]) + (p3[1] - p1[1]) * (p3[1] - p1[1]))
    var f = Math.min(v * handleSize, d13 / (r1 + r2)) * Math.min(1, 2 * d / (r1 + r2))
    var l1 = r1 * f, l2 = r2 * f
    function from(p, angle, len) { return [p[0] + len * Math.cos(angle), p[1] + len * Math.sin(angle)] }
    var h1 = from(p1, angle1 - Math.PI / 2, l1), h2 = from(p2, angle2 + Math.PI / 2, l1)
    var h3 = from(p3, angle3 + Math.PI / 2, l2), h4 = from(p4, angle4 - Math.PI / 2, l2)
    return { path: [
        ["moveTo", p1[0], p1[1]],
        ["bezierCurveTo", h1[0], h1[1], h3[0], h3[1], p3[0], p3[1]],
        ["arc", x2, y2, r2, angle3, angle4, true],
        ["bezierCurveTo", h4[0], h4[1], h2[0], h2[1], p2[0], p2[1]],
        ["arc", x1, y1, r1, angle2, angle1, true],
        ["closePath"]
    ] }
}

// Adds the metaball outline to the current path of a 2D context; false when there is none.
function drawMetaball(ctx, x1, y1, r1, x2, y2, r2, handleSize, v) {
    var outline = metaballOutline(x1, y1, r1, x2, y2, r2, handleSize, v)
    if (!outline)
        return false
    if (outline.circles) {
        outline.circles.forEach(function (c) {
            ctx.moveTo(c[0] + c[2], c[1])
            ctx.arc(c[0], c[1], c[2], 0, 2 * Math.PI, false)
        })
        return true
    }
    outline.path.forEach(function (step) {
        ctx[step[0]].apply(ctx, step.slice(1))
    })
    return true
}

.pragma library

// The gate state shown by the channel tile's three lamps: "off", "inactive" (reducing by its
// full range), "engaging" or "active".
function gateState(online, compEqOn, gateOn, raw, rangeMaximum, rangeIndex) {
    if (!online)
        return "off"
    if (!compEqOn || !gateOn)
        return "off"
    // No reduction, or the meter's value before any meter data arrived.
    if (raw === 0 || raw === 0x1FFF)
        return "active"
    var step = raw === -1270 ? 73 : -raw / 10
    if (step === rangeMaximum - rangeIndex)
        return "inactive"
    return "engaging"
}

// The voice changer's effect as the channel tile names it.
function voiceEffectText(effectOn, effectType) {
    if (!effectOn)
        return "OFF"
    var names = ["Dual Pitch", "Radio Voice", "Tremolo", "Pitch Fix"]
    return names[effectType] !== undefined ? names[effectType] : ""
}

// Width of a header's meter: 100, growing with the header beyond `widthToStartStretching`,
// at most 150.
function headerMeterWidth(headerWidth, widthToStartStretching) {
    return Math.min(150, 100 + Math.max(0, headerWidth - widthToStartStretching))
}

// A parameter's index as a graph's 0..1 position. A parameter with no range sits at 0.
function normalised(current, minimum, maximum) {
    if (!(maximum > minimum))
        return 0
    return Math.max(0, Math.min(1, (current - minimum) / (maximum - minimum)))
}

// A graph's 0..1 position as the parameter's nearest index, inside its range.
function denormalised(position, minimum, maximum) {
    var p = Number(position)
    if (!isFinite(p) || !(maximum > minimum))
        return minimum
    return Math.round(Math.max(0, Math.min(1, p)) * (maximum - minimum) + minimum)
}

function stepped(current, step, minimum, maximum) {
    return Math.max(minimum, Math.min(maximum, current + step))
}

// The wheel as the parameter slider reads it: deltas are summed (turned round where the
// system reports the wheel the natural way) and a sum past 15 either way is one step.
// Returns the new sum and the step (+1, -1 or 0).
function wheelStep(sum, deltaY, os) {
    var s = sum + (os === "osx" || os === "macos" ? deltaY : -deltaY)
    if (s < -15)
        return { sum: 0, step: 1 }
    if (s > 15)
        return { sum: 0, step: -1 }
    return { sum: s, step: 0 }
}

// Where a monitor send fader sits, in percent of its travel, for each send-level index;
// index 64 is nominal (0 dB).
var handlePosFromIndex = [
    0.00, 0.34, 0.68, 1.02, 1.35, 1.69, 2.03, 2.37, 2.71, 3.05,
    3.38, 3.72, 4.06, 4.40, 4.86, 5.32, 5.78, 6.24, 6.70, 8.98,
    11.26, 13.53, 15.81, 18.09, 20.37, 22.64, 24.92, 27.20, 28.56, 29.91,
    31.27, 32.63, 33.99, 35.34, 36.70, 37.97, 39.24, 40.51, 41.79, 43.06,
    44.33, 45.60, 47.47, 49.35, 51.22, 53.09, 54.96, 56.84, 58.71, 60.58,
    62.45, 64.33, 66.20, 67.12, 68.03, 68.95, 69.87, 70.78, 71.70, 72.62,
    73.53, 74.45, 75.37, 76.28, 77.20, 77.36, 77.52, 77.68, 77.85, 78.01,
    78.17, 78.33, 78.49, 78.65, 78.81, 78.97, 79.14, 79.30, 79.46, 79.62,
    79.78, 79.94, 80.10, 80.26, 80.43, 80.59, 80.75, 80.91, 81.07, 81.23,
    81.39, 81.55, 81.72, 81.88, 82.04, 82.20, 82.76, 83.31, 83.87, 84.43,
    84.98, 85.54, 86.09, 86.65, 87.21, 87.76, 88.32, 88.88, 89.43, 89.99,
    90.54, 91.10, 91.66, 92.21, 92.77, 93.33, 93.88, 94.44, 94.99, 95.55,
    96.11, 96.66, 97.22, 97.78, 98.33, 98.89, 99.44, 100.00
]
var monitorNominalIndex = 64

function faderPosition(index) {
    var i = Math.max(0, Math.min(handlePosFromIndex.length - 1, Math.round(Number(index) || 0)))
    return handlePosFromIndex[i]
}

// The send-level index whose fader position lies nearest `position`; of two equally near,
// the lower (equal within rounding: the table's two-decimal steps make a midpoint come out
// a hair off either way).
function nearestFaderIndex(position) {
    var best = 0
    var bestDiff = Infinity
    for (var i = 0; i < handlePosFromIndex.length; ++i) {
        var diff = Math.abs(handlePosFromIndex[i] - position)
        if (diff < bestDiff - 1e-9) {
            best = i
            bestDiff = diff
        }
    }
    return best
}

// The arrow keys on a focused graph: Up and Right step its handle up, Down and Left down.
function keyStep(key) {
    if (key === Qt.Key_Up || key === Qt.Key_Right)
        return 1
    if (key === Qt.Key_Down || key === Qt.Key_Left)
        return -1
    return 0
}

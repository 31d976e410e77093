.pragma library

// The graph views' formulas as plain functions, so they are checked as tables and the views
// only draw.

// Calculator filter type for an EQ band's filter text. Band 1 shelves low, band 4 high.
// Numbers match RQEQGraphCalc.FilterType.
function eqFilterType(text, band) {
    if (text === "Shelving")
        return band === 0 ? 2 : 3
    if (text === "Bell" || text === "")
        return 0
    if (text === "LPF")
        return 9
    return 10
}

// Q pushed to the calculator for band 1 (0) and band 4 (3): a shelving band uses the fixed
// shelf Q, any other filter the Q parameter.
function eqBandQ(band, filterText, q) {
    if (filterText === "Shelving")
        return band === 0 ? 2.3 : 1.7
    return q
}

// Compressor inputs.
function compGain(value) {
    var v = (value === undefined || value === null || isNaN(value)) ? 0 : value
    return Math.max(-1000, v)
}
function compRatio(value) {
    return 1 - 1 / value
}
function compKnee(index, hasKnee) {
    if (!hasKnee)
        return 0
    return index === 0 ? 30 : index === 1 ? 15 : 0
}
// The ratio for the "R" handle at position r (0 bottom .. 1 top) of its travel: the inverse
// of where the graph places it, so the handle stays under the pointer (top 1:1, bottom ∞:1).
function ratioFromHandle(bottom, top, y, offset) {
    var span = bottom - top
    var r = span === 0 ? 0 : (bottom - (y + offset)) / span
    r = Math.max(0, Math.min(1, r))
    return 1 / r
}

// Compander gain table: canvas y of the output level for every 1 dB of input, minDb..maxDb+1.
function companderExpandRatio(type) {
    return type === "companderH" ? -4.0 : type === "companderS" ? -0.5 : 0
}
function companderOutputs(type, threshold, ratio, widthParam, gain, minDb, maxDb) {
    var compRatio = 1 / ratio - 1
    var grc = Math.min(18, threshold * compRatio)
    var expandTh = threshold - widthParam
    var expandRatio = companderExpandRatio(type)
    var out = []
    var n = Math.floor(maxDb - minDb) + 1
    for (var i = 0; i <= n; ++i) {
        var x = minDb + i
        var reduction
        if (x < expandTh) {
            reduction = (expandTh - x) * expandRatio + grc
        } else if (x < threshold) {
            reduction = grc
        } else {
            reduction = (x - threshold) * compRatio + grc
            if (x > 0 && x + reduction > 0)
                reduction = -x
        }
        var db = minDb + i + reduction + gain
        out.push(isFinite(db) ? db : (db > 0 ? 1e6 : -1e6))
    }
    return out
}
function companderPlotY(db, minDb, maxDb, height) {
    return -(db - maxDb) * height / (maxDb - minDb)
}
function companderPlotX(db, minDb, maxDb, width) {
    return (db - minDb) * width / (maxDb - minDb)
}
function companderDbFromX(x, minDb, maxDb, width) {
    return Math.round((maxDb - minDb) * x / width + minDb)
}

// Gate: the 0 dB point sits at 4/5 of the width and 1/5 of the height.
function gateGeometry(threshold, range, width, height, minDb, maxDb) {
    var span = maxDb - minDb
    var r = isFinite(range) ? range : minDb
    var xMax = width * 4 / 5
    var yMin = height / 5
    var thresholdPixel = threshold * width / span
    var rangePixel = r * height / span
    var unityY = function (x) { return yMin * (x - width) / (xMax - width) }
    var xt = xMax + thresholdPixel
    return {
        xMax: xMax, yMin: yMin, thresholdPixel: thresholdPixel, rangePixel: rangePixel,
        thresholdX: xt, thresholdY: unityY(xt), unityY: unityY,
        rangeHandleY: Math.max(yMin, Math.min(height, unityY(xt) - rangePixel)),
        thresholdHandleX: Math.max(0, Math.min(xMax, xt))
    }
}
function gateRangeFromY(y, offset, height, yMin, span, threshold) {
    return -span * (y + offset) / height + yMin * span / height - threshold
}
function gateThresholdFromX(x, width, xMax, span) {
    return span * x / width - xMax * span / width
}

// Ducker envelope handle positions and the values a drag gives (all normalised 0..1).
function duckerGeometry(range, attack, decay, width, height) {
    var yMin = height / 6
    var yMax = height * 5 / 6
    return {
        rangeYMin: yMin, rangeYMax: yMax,
        rangeY: yMax - (yMax - yMin) * range,
        attackX: width / 12 + (width / 4 - width / 12) * attack,
        decayX: width / 2 + (width * 11 / 12 - width / 2) * decay
    }
}
function clamp01(v) {
    return isNaN(v) ? 0 : Math.max(0, Math.min(1, v))
}
function duckerRangeFromY(y, height) {
    var yMin = height / 6, yMax = height * 5 / 6
    return clamp01((yMax - y) / (yMax - yMin))
}
function duckerAttackFromX(x, width) {
    return clamp01((x - width / 12) / (width / 4 - width / 12))
}
function duckerDecayFromX(x, width) {
    return clamp01((x - width / 2) / (width * 11 / 12 - width / 2))
}

// Multiband picture.
var gainRange = { min: 0, max: 1 }
var lmXoverRange = { min: 1 / 6, max: 1 / 2 }
var mhXoverRange = { min: 1 / 2, max: 5 / 6 }
function scaled(n, range, size) {
    return size * (n * range.max + (1 - n) * range.min)
}
function normalised(s, range, size) {
    return (s - size * range.min) / (size * (range.max - range.min))
}

// Rate of a parameter within its table: (current - minimum) / (maximum - minimum).
function rate(current, minimum, maximum) {
    var span = maximum - minimum
    if (!(span > 0) || current === undefined)
        return 0
    return clamp01((current - minimum) / span)
}
// Reverb picture bars: [{x, top}] from the initial-delay and reverb-time rates.
function reverbBars(delayRate, timeRate, width, height) {
    var barWidth = width / 60
    var margin = width / 20
    var content = width - 2 * margin
    var spacing = (content - 7 * barWidth) / 6
    var x = barWidth / 2 + margin + (width / 6) * delayRate
    var top = height / 6
    var length = height - top
    var loss = length * (0.03 + 0.2 * (1 - timeRate))
    var bars = []
    for (var i = 0; i < 7 && top <= height; ++i) {
        bars.push({ x: x, top: top })
        x += barWidth + spacing
        top += loss
    }
    return bars
}
// Delay picture bars: [{x, top, length}] from the delay-time and feedback rates.
function delayBars(timeRate, feedbackRate, width, height) {
    var barWidth = width / 60
    var margin = width / 12
    var content = width - 2 * margin
    var spacing = ((content - 12 * barWidth) / 11) * (1 + 2 * timeRate)
    var dot = width / 50
    var length = 0.8 * height
    var top = (height - length) / 2
    var x = barWidth / 2 + margin
    var loss = length * (0.03 + (1 - feedbackRate) * (1 - feedbackRate))
    var bars = []
    for (var i = 0; i < 12 && length >= 2 * dot; ++i) {
        bars.push({ x: x, top: top, length: length })
        x += barWidth + spacing
        top += loss / 2
        length -= loss
    }
    return bars
}

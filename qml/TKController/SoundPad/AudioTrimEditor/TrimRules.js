.pragma library

// The trim editor's range and zoom rules. Times are microseconds; `limit` is the optional
// maximum length ({ enabled, value }); `minimum` the shortest range at the current zoom.

var zoomMinimum = 1000000 / 400   // finest zoom: microseconds per pixel
var zoomMaximum = 1000000 / 40    // coarsest zoom

function clampZoom(durationPerPixel) {
    return Math.max(zoomMinimum, Math.min(zoomMaximum, durationPerPixel))
}

// The slider runs from 1 (coarsest) to 0 (finest) on a logarithmic scale.
function zoomFromSlider(value) {
    var lo = Math.log(zoomMinimum)
    return clampZoom(Math.exp(lo + (Math.log(zoomMaximum) - lo) * value))
}

function sliderFromZoom(durationPerPixel) {
    var lo = Math.log(zoomMinimum)
    return (Math.log(clampZoom(durationPerPixel)) - lo) / (Math.log(zoomMaximum) - lo)
}

function validateTrimStart(pos, trimEnd, minimum, limit) {
    if (trimEnd - pos < minimum)
        pos = trimEnd - minimum
    if (limit.enabled && trimEnd - pos > limit.value)
        pos = trimEnd - limit.value
    return pos < 0 ? 0 : pos
}

function validateTrimEnd(pos, trimStart, minimum, limit, duration) {
    if (pos - trimStart < minimum)
        pos = trimStart + minimum
    if (limit.enabled && pos - trimStart > limit.value)
        pos = trimStart + limit.value
    return pos > duration ? duration : pos
}

function trimForward(start, limit, duration) {
    return limit.enabled ? Math.min(start + limit.value, duration) : duration
}

// Moves the whole range [start, end] (its length kept) as asked, or pushed back inside the
// sound. Writes the result into out.start and out.end and answers whether the range fits.
function testMove(start, end, duration, out) {
    var length = end - start
    if (start < 0) {
        out.start = 0
        out.end = length
        return length <= duration
    }
    if (end > duration) {
        out.start = duration - length
        out.end = duration
        return out.start >= 0
    }
    out.start = start
    out.end = end
    return true
}

// The zoom at which the range fills 85 % of half the view.
function autoScale(trimLength, viewWidth) {
    if (!(viewWidth > 0))
        return zoomMinimum
    return clampZoom(trimLength / (viewWidth / 2 * 0.85))
}

// Marks of the time ruler for a zoom: [mark interval, major mark every n].
function rulerMarks(durationPerPixel) {
    if (durationPerPixel < 7500)
        return { "interval": 100000, "major": 5 }
    if (durationPerPixel < 20000)
        return { "interval": 250000, "major": 4 }
    return { "interval": 1000000, "major": 5 }
}

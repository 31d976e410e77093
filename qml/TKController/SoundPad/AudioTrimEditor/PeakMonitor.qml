import QtQml

// Peaks of a sound at any zoom, derived from one list of base peaks. The trim editor asks for
// the visible window on every cursor move (every few milliseconds while playing), so peaks
// already derived are kept by index, a call only derives the indices it has not seen, and the
// frame path allocates nothing: the caller supplies the output array and reuses it.
QtObject {
    id: root

    // The base peaks: one value per baseDurationPerPeak microseconds of the sound.
    property var basePeaks: []
    property real baseDurationPerPeak: 20000
    // The duration each derived peak covers (the view's zoom).
    property real durationPerPeak: 20000

    // What getPeaks answers, one object reused for every call.
    readonly property var result: ({ "peaks": null, "offsetTime": 0, "count": 0 })

    // Derived peaks by index, and the cached indices as sorted, disjoint, inclusive ranges
    // [first0, last0, first1, last1, ...]. Rebuilt when the inputs change.
    property var __state: ({ "base": [], "cache": null, "size": -1, "ranges": [], "derived": 0 })

    onBasePeaksChanged: {
        // A list that came from native code reads element by element through the engine:
        // copy it once into a plain array.
        var list = basePeaks
        __state.base = list ? Float64Array.from(list) : []
        clearCache()
    }
    onBaseDurationPerPeakChanged: clearCache()
    onDurationPerPeakChanged: clearCache()

    // Only the range list is emptied: the value buffer is reused at the next zoom, so that
    // zooming through a long sound allocates nothing.
    function clearCache() {
        __state.size = -1
        __state.ranges.length = 0
    }

    // How many peaks have been derived (not read from the cache) so far.
    function derivedCount() {
        return __state.derived
    }

    // The cached index ranges as [[first, last], ...], for inspection.
    function cachedRanges() {
        var out = []
        var r = __state.ranges
        for (var k = 0; k < r.length; k += 2)
            out.push([r[k], r[k + 1]])
        return out
    }

    // The largest absolute base peak within derived peak `index`.
    function derive(index, base, count, current, baseDuration) {
        var from = Math.floor(index * current / baseDuration)
        var to = Math.min(Math.floor((index + 1) * current / baseDuration), count)
        var peak = 0
        for (var i = from; i < to; ++i) {
            var v = base[i]
            if (v < 0)
                v = -v
            if (v > peak)
                peak = v
        }
        return peak
    }

    // Writes the peaks of the indices covering [startTime, endTime] into peaks[0..count-1]
    // (the array is cut to count) and answers { peaks, offsetTime, count }: offsetTime is
    // where the first peak begins, relative to startTime (0 or negative).
    function getPeaks(startTime, endTime, peaks) {
        var state = __state
        var base = state.base
        var baseCount = base.length
        var current = durationPerPeak
        var baseDuration = baseDurationPerPeak
        if (state.size < 0) {
            state.size = Math.max(0, Math.ceil(baseCount * baseDuration / current) + 1)
            if (state.cache === null || state.cache.length < state.size)
                state.cache = new Float64Array(state.size)
        }
        var cache = state.cache
        var size = state.size
        var ranges = state.ranges
        var startIndex = Math.floor(startTime / current)
        var endIndex = Math.floor(endTime / current)
        result.offsetTime = startIndex * current - startTime

        // The first cached range that ends at or after startIndex.
        var lo = 0
        var hi = ranges.length >> 1
        while (lo < hi) {
            var mid = (lo + hi) >> 1
            if (ranges[2 * mid + 1] < startIndex)
                lo = mid + 1
            else
                hi = mid
        }
        var k = 2 * lo
        var n = 0
        var i = startIndex
        while (i <= endIndex) {
            if (k < ranges.length && ranges[k] <= i) {
                var stop = Math.min(ranges[k + 1], endIndex)
                for (; i <= stop; ++i)
                    peaks[n++] = cache[i]
                k += 2
            } else {
                var gapEnd = k < ranges.length ? Math.min(ranges[k] - 1, endIndex) : endIndex
                for (; i <= gapEnd; ++i) {
                    var v = 0
                    if (i >= 0 && i < size) {
                        v = derive(i, base, baseCount, current, baseDuration)
                        cache[i] = v
                        ++state.derived
                    }
                    peaks[n++] = v
                }
            }
        }
        peaks.length = n
        if (n > 0)
            addRange(Math.max(startIndex, 0), Math.min(endIndex, size - 1))
        result.peaks = peaks
        result.count = n
        return result
    }

    // Merges [first, last] into the sorted range list, in place: ranges that overlap or touch
    // it become one.
    function addRange(first, last) {
        if (first > last)
            return
        var ranges = __state.ranges
        var pairs = ranges.length >> 1
        // a: the first range ending at or after first - 1; b: the first starting after last + 1.
        var lo = 0
        var hi = pairs
        while (lo < hi) {
            var mid = (lo + hi) >> 1
            if (ranges[2 * mid + 1] < first - 1)
                lo = mid + 1
            else
                hi = mid
        }
        var a = lo
        hi = pairs
        while (lo < hi) {
            mid = (lo + hi) >> 1
            if (ranges[2 * mid] <= last + 1)
                lo = mid + 1
            else
                hi = mid
        }
        var b = lo
        var j
        if (a === b) {
            // Nothing to merge with: open a slot at a.
            ranges.length = 2 * pairs + 2
            for (j = 2 * pairs - 1; j >= 2 * a; --j)
                ranges[j + 2] = ranges[j]
            ranges[2 * a] = first
            ranges[2 * a + 1] = last
            return
        }
        // Ranges a .. b-1 collapse into one at a.
        ranges[2 * a] = Math.min(first, ranges[2 * a])
        ranges[2 * a + 1] = Math.max(last, ranges[2 * (b - 1) + 1])
        var removed = b - a - 1
        if (removed > 0) {
            for (j = 2 * b; j < 2 * pairs; ++j)
                ranges[j - 2 * removed] = ranges[j]
            ranges.length = 2 * (pairs - removed)
        }
    }
}

import QtQuick
import QtTest
import TKController.SoundPad.AudioTrimEditor

// The trim editor's range and zoom rules, its peak monitor and its time display.
Item {
    id: top
    width: 900
    height: 520

    Component {
        id: editorComponent
        AudioTrimEditor { width: 800; height: 480 }
    }
    Component {
        id: monitorComponent
        PeakMonitor {}
    }
    Component {
        id: displayComponent
        TimeDisplay {}
    }

    function settle(promise) {
        var outcome = { done: false, value: undefined, error: undefined }
        promise.then(function (v) { outcome.value = v; outcome.done = true },
                     function (e) { outcome.error = e; outcome.done = true })
        return outcome
    }

    TestCase {
        name: "TrimRules"

        readonly property var off: ({ enabled: false, value: 1000000 })
        readonly property var fiveSeconds: ({ enabled: true, value: 5000000 })

        // Minimum 125 ms (50 pixels at the finest zoom); the end is at 4 s.
        function test_validateTrimStart_data() {
            return [
                { tag: "inside", pos: 1000000, limit: off, expected: 1000000 },
                { tag: "closer than the minimum", pos: 3950000, limit: off, expected: 3875000 },
                { tag: "past the end", pos: 4500000, limit: off, expected: 3875000 },
                { tag: "negative", pos: -300000, limit: off, expected: 0 },
                { tag: "longer than the maximum", pos: 0, limit: ({ enabled: true, value: 2000000 }), expected: 2000000 },
                { tag: "maximum switched off", pos: 0, limit: ({ enabled: false, value: 2000000 }), expected: 0 },
                { tag: "maximum shorter than the minimum", pos: 3950000,
                  limit: ({ enabled: true, value: 100000 }), expected: 3900000 },
            ]
        }
        function test_validateTrimStart(row) {
            compare(TrimRules.validateTrimStart(row.pos, 4000000, 125000, row.limit), row.expected)
        }

        // Start at 1 s, sound of 10 s.
        function test_validateTrimEnd_data() {
            return [
                { tag: "inside", pos: 4000000, limit: fiveSeconds, expected: 4000000 },
                { tag: "closer than the minimum", pos: 1050000, limit: fiveSeconds, expected: 1125000 },
                { tag: "before the start", pos: 0, limit: fiveSeconds, expected: 1125000 },
                { tag: "longer than the maximum", pos: 9000000, limit: fiveSeconds, expected: 6000000 },
                { tag: "past the end, no maximum", pos: 12000000, limit: off, expected: 10000000 },
            ]
        }
        function test_validateTrimEnd(row) {
            compare(TrimRules.validateTrimEnd(row.pos, 1000000, 125000, row.limit, 10000000), row.expected)
        }

        function test_validateTrimEndNeverPastDuration() {
            // A 100 ms sound cannot hold the minimum: the end stays on the sound's end.
            compare(TrimRules.validateTrimEnd(50000, 0, 125000, off, 100000), 100000)
        }

        function test_trimForward_data() {
            return [
                { tag: "2 s sound, 5 s maximum", start: 0, duration: 2000000, limit: fiveSeconds, expected: 2000000 },
                { tag: "10 s sound, 5 s maximum", start: 0, duration: 10000000, limit: fiveSeconds, expected: 5000000 },
                { tag: "cursor at 7.5 s of 10 s", start: 7500000, duration: 10000000, limit: fiveSeconds, expected: 10000000 },
                { tag: "no maximum", start: 3000000, duration: 10000000, limit: off, expected: 10000000 },
            ]
        }
        function test_trimForward(row) {
            compare(TrimRules.trimForward(row.start, row.limit, row.duration), row.expected)
        }

        // A 10 s sound.
        function test_testMove_data() {
            return [
                { tag: "inside", start: 2000000, end: 4000000, movable: true, outStart: 2000000, outEnd: 4000000 },
                { tag: "before the start", start: -500000, end: 1500000, movable: true, outStart: 0, outEnd: 2000000 },
                { tag: "past the end", start: 9000000, end: 11000000, movable: true, outStart: 8000000, outEnd: 10000000 },
                { tag: "exactly the sound", start: 0, end: 10000000, movable: true, outStart: 0, outEnd: 10000000 },
                { tag: "longer, shifted to 0", start: -1000000, end: 11000000, movable: false, outStart: 0, outEnd: 12000000 },
                { tag: "longer, shifted to the end", start: 0, end: 12000000, movable: false, outStart: -2000000, outEnd: 10000000 },
            ]
        }
        function test_testMove(row) {
            var out = { start: NaN, end: NaN }
            compare(TrimRules.testMove(row.start, row.end, 10000000, out), row.movable)
            compare(out.start, row.outStart)
            compare(out.end, row.outEnd)
        }

        // Half of an 800-pixel view at 85 % is 340 pixels.
        function test_autoScale_data() {
            return [
                { tag: "5 s range", length: 5000000, width: 800, expected: 5000000 / 340 },
                { tag: "short range stops at the finest zoom", length: 100000, width: 800, expected: 2500 },
                { tag: "long range stops at the coarsest zoom", length: 60000000, width: 800, expected: 25000 },
                { tag: "no width", length: 5000000, width: 0, expected: 2500 },
            ]
        }
        function test_autoScale(row) {
            fuzzyCompare(TrimRules.autoScale(row.length, row.width), row.expected, 1e-6)
        }

        function test_zoomSliderScaleIsLogarithmic() {
            compare(TrimRules.zoomFromSlider(0), 2500)
            fuzzyCompare(TrimRules.zoomFromSlider(1), 25000, 1e-6)
            fuzzyCompare(TrimRules.zoomFromSlider(0.5), Math.sqrt(2500 * 25000), 1e-6)
            fuzzyCompare(TrimRules.sliderFromZoom(TrimRules.zoomFromSlider(0.3)), 0.3, 1e-9)
        }
    }

    TestCase {
        name: "AudioTrimEditorZoom"
        when: windowShown

        function test_sliderEndsGiveTheZoomLimits() {
            var editor = createTemporaryObject(editorComponent, top)
            var slider = findChild(editor, "zoomSlider")
            verify(slider)
            compare(editor.durationPerPixel, 2500)
            // The slider's left end is the coarsest zoom.
            mouseClick(slider, 1, slider.height / 2)
            fuzzyCompare(editor.durationPerPixel, 25000, 1e-6)
            mouseClick(slider, slider.width - 1, slider.height / 2)
            fuzzyCompare(editor.durationPerPixel, 2500, 1e-6)
            compare(editor.trimLengthMinimum, 50 * editor.durationPerPixel)
        }

        function test_zoomButtonsStopAtTheLimits() {
            var editor = createTemporaryObject(editorComponent, top)
            var zoomIn = findChild(editor, "zoomInButton")
            var zoomOut = findChild(editor, "zoomOutButton")
            for (var i = 0; i < 15; ++i)
                mouseClick(zoomOut)
            fuzzyCompare(editor.durationPerPixel, 25000, 1e-6)
            mouseClick(zoomIn)
            verify(editor.durationPerPixel < 25000)
            for (i = 0; i < 15; ++i)
                mouseClick(zoomIn)
            fuzzyCompare(editor.durationPerPixel, 2500, 1e-6)
        }

        function test_rangeRulesUseTheLimitAndZoom() {
            var editor = createTemporaryObject(editorComponent, top)
            editor.trimLengthMaximum.enabled = true
            editor.trimLengthMaximum.value = 2000000
            editor.setDurationPerPixel(10000)
            editor.setTrimRange(1000000, 4000000)
            // 50 pixels at 10000 microseconds per pixel.
            compare(editor.validateTrimStartPosition(3900000), 3500000)
            compare(editor.validateTrimStartPosition(0), 2000000)
            // Nothing loaded: the duration is 0.
            compare(editor.trimForward(0), 0)
        }
    }

    TestCase {
        name: "PeakMonitor"

        // Deterministic pseudo-random base peaks in [-1, 1].
        function basePeaks(count, seed) {
            var out = []
            var x = seed
            for (var i = 0; i < count; ++i) {
                x = (x * 1103515245 + 12345) % 2147483648
                out.push(x / 1073741824 - 1)
            }
            return out
        }

        function bruteForce(base, baseDuration, current, startTime, endTime) {
            var out = []
            var first = Math.floor(startTime / current)
            var last = Math.floor(endTime / current)
            for (var i = first; i <= last; ++i) {
                var peak = 0
                var from = Math.floor(i * current / baseDuration)
                var to = Math.floor((i + 1) * current / baseDuration)
                for (var j = from; j < to && j < base.length; ++j)
                    peak = Math.max(peak, Math.abs(base[j]))
                out.push(peak)
            }
            return { peaks: out, offsetTime: first * current - startTime }
        }

        function test_matchesBruteForce_data() {
            return [
                { tag: "finest zoom", current: 20000 },
                { tag: "uneven zoom", current: 8 * 3111.7 },
                { tag: "coarsest zoom", current: 200000 },
            ]
        }
        function test_matchesBruteForce(row) {
            var base = basePeaks(1500, 7)   // 30 s at 20 ms per peak
            var monitor = createTemporaryObject(monitorComponent, top, { basePeaks: base, durationPerPeak: row.current })
            var out = []
            // Overlapping, disjoint and out-of-sound windows, in an order that leaves gaps.
            var windows = [[5000000, 9000000], [1234567, 3456789], [0, 700000], [2000000, 8000000],
                           [28000000, 31000000], [0, 30000000]]
            for (var w = 0; w < windows.length; ++w) {
                var expected = bruteForce(base, 20000, row.current, windows[w][0], windows[w][1])
                var answer = monitor.getPeaks(windows[w][0], windows[w][1], out)
                compare(answer.count, expected.peaks.length, "count, window " + w)
                compare(answer.peaks, out)
                fuzzyCompare(answer.offsetTime, expected.offsetTime, 1e-6)
                compare(out.slice(0), expected.peaks, "window " + w)
            }
            // Everything seen once is cached: the last call covered the whole sound.
            compare(monitor.cachedRanges().length, 1)
        }

        function test_rangesMerge() {
            var monitor = createTemporaryObject(monitorComponent, top,
                                                { basePeaks: basePeaks(1000, 3), durationPerPeak: 20000 })
            var out = []
            function indices(first, last) { monitor.getPeaks(first * 20000, last * 20000, out) }

            indices(10, 19)
            indices(40, 49)
            indices(25, 29)
            compare(monitor.cachedRanges(), [[10, 19], [25, 29], [40, 49]])
            // Touching ranges join; an overlap across several swallows them.
            indices(20, 24)
            compare(monitor.cachedRanges(), [[10, 29], [40, 49]])
            indices(0, 3)
            compare(monitor.cachedRanges(), [[0, 3], [10, 29], [40, 49]])
            indices(2, 45)
            compare(monitor.cachedRanges(), [[0, 49]])
        }

        function test_onlyGapsAreDerived() {
            var monitor = createTemporaryObject(monitorComponent, top,
                                                { basePeaks: basePeaks(1000, 5), durationPerPeak: 40000 })
            var out = []
            monitor.getPeaks(0, 40000 * 99, out)          // indices 0..99
            compare(monitor.derivedCount(), 100)
            monitor.getPeaks(40000 * 50, 40000 * 149, out)  // 100..149 are new
            compare(monitor.derivedCount(), 150)
            monitor.getPeaks(40000 * 10, 40000 * 20, out)
            compare(monitor.derivedCount(), 150)
            // A new zoom drops the cache.
            monitor.durationPerPeak = 60000
            compare(monitor.cachedRanges(), [])
            monitor.getPeaks(0, 60000 * 9, out)
            compare(monitor.derivedCount(), 160)
            // So do new base peaks.
            monitor.basePeaks = basePeaks(1000, 6)
            compare(monitor.cachedRanges(), [])
        }

        function test_outputArrayIsCutToTheCount() {
            var monitor = createTemporaryObject(monitorComponent, top,
                                                { basePeaks: basePeaks(100, 9), durationPerPeak: 20000 })
            var out = []
            monitor.getPeaks(0, 20000 * 49, out)
            compare(out.length, 50)
            var answer = monitor.getPeaks(20000 * 5, 20000 * 9, out)
            compare(answer.count, 5)
            compare(out.length, 5)
        }
    }

    TestCase {
        name: "TimeDisplay"

        function test_format_data() {
            return [
                { tag: "zero", time: 0, text: "00:00.00" },
                { tag: "hundredths cut, not rounded", time: 1239999, text: "00:01.23" },
                { tag: "minutes", time: 61050000, text: "01:01.05" },
                { tag: "negative held at 0", time: -5000000, text: "00:00.00" },
                { tag: "held at the duration", time: 2000000000, text: "29:59.99" },
            ]
        }
        function test_format(row) {
            var display = createTemporaryObject(displayComponent, top,
                                                { available: true, duration: 1799990000, time: row.time })
            compare(display.text, row.text)
        }

        function test_nothingLoadedShowsZero() {
            var display = createTemporaryObject(displayComponent, top,
                                                { available: false, duration: 5000000, time: 3000000 })
            compare(display.text, "00:00.00")
        }
    }

    TestCase {
        name: "AudioTrimEditorLoad"
        when: windowShown

        function test_unreadableFileIsInvalidFormat() {
            var editor = createTemporaryObject(editorComponent, top)
            var url = world.writeTestFile("not-a-wave.wav", "this is not a RIFF file")
            var outcome = settle(editor.load(url))
            tryVerify(function () { return outcome.done }, 60000)
            compare(outcome.error, "invalid-format")
            verify(!editor.loading)
            verify(!editor.available)
        }

        function test_emptyWaveIsInvalidFormat() {
            var editor = createTemporaryObject(editorComponent, top)
            var outcome = settle(editor.load(world.writeTestWave("empty.wav", 0)))
            tryVerify(function () { return outcome.done }, 60000)
            compare(outcome.error, "invalid-format")
        }

        function test_secondLoadWhileLoadingIsBusy() {
            var editor = createTemporaryObject(editorComponent, top)
            var url = world.writeTestWave("busy.wav", 1)
            var first = settle(editor.load(url))
            verify(editor.loading)
            var second = settle(editor.load(url))
            tryVerify(function () { return second.done }, 60000)
            compare(second.error, "editor-busy")
            // The first load finishes either way (no output device here, or one).
            tryVerify(function () { return first.done }, 60000)
            verify(!editor.loading)
        }
    }
}

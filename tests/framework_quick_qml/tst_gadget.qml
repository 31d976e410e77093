import QtQuick
import QtTest
import QuickToolkit 1.0
import QuickGadget 1.0
import AudioKit 1.0
import "qrc:/QuickGadget"
import "qrc:/QuickGadget/BusyIndicators"

TestCase {
    name: "QuickGadget"
    width: 400
    height: 100
    when: windowShown

    Component {
        id: rulerComponent
        TimeRuler { width: 1200; height: 30 }
    }

    Component {
        id: thumbnailComponent
        ThumbnailWaveform { height: 40 }
    }

    Component {
        id: spinnerComponent
        SharinganSpinner { running: false }
    }

    // The bright group is the current mark and its neighbours; past the last mark it wraps to
    // mark 0, and only that way round.
    function test_sharinganSpinner_litMarks() {
        var spinner = createTemporaryObject(spinnerComponent, null)
        var cases = [[0, [0, 1]], [3, [2, 3, 4]], [7, [0, 6, 7]]]
        for (var i = 0; i < cases.length; ++i) {
            spinner.current = cases[i][0]
            var lit = []
            for (var k = 0; k < spinner.children.length; ++k) {
                var mark = spinner.children[k]
                if (mark.lit)
                    lit.push(mark.index)
            }
            compare(lit.sort(), cases[i][1], "current " + cases[i][0])
        }
    }

    function labels(ruler) {
        var texts = []
        var repeater = findChild(ruler, "labels")
        for (var i = 0; i < repeater.count; ++i) {
            var item = repeater.itemAt(i)
            if (item.time >= 0)
                texts.push(item.text)
        }
        return texts
    }

    function test_timeRuler_labels_data() {
        return [
            // 1 ms per pixel, 0.5 s majors: not whole seconds, so ss.cc.
            { tag: "hundredths", props: {}, first: ["00.00", "00.50", "01.00"] },
            // Whole seconds give m:ss.
            { tag: "seconds", props: { markInterval: 1000000, durationPerPixel: 100000 },
              first: ["00:00", "00:05", "00:10"] },
            // Past a minute the minutes lead the hundredths.
            { tag: "minutes", props: { startTime: 61000000 }, first: ["01:01.00", "01:01.50"] },
            // A start between majors labels the next whole one.
            { tag: "offset", props: { startTime: 260000 }, first: ["00.50", "01.00"] }
        ]
    }

    function test_timeRuler_labels(data) {
        var ruler = createTemporaryObject(rulerComponent, this, data.props)
        verify(ruler)
        var texts = labels(ruler)
        verify(findChild(ruler, "labels").count > 0)
        compare(texts.slice(0, data.first.length), data.first)
    }

    function test_timeRuler_shiftsInsteadOfRepainting() {
        var ruler = createTemporaryObject(rulerComponent, this)
        var inner = findChild(ruler, "ruler")
        compare(inner.markInterval, 100)
        compare(inner.width, 1200 + 500)
        compare(inner.x, -0)
        ruler.startTime = 100000
        // The next major is at 500 ms, 400 px on: the ruler's major mark at 500 px moves there.
        compare(inner.x, -100)
        compare(inner.width, 1700)
    }

    function test_thumbnail_barsFollowTheWidth() {
        var samples = NewPackedRealArray.fromArray([0.1, -0.9, 0.3, 0.2, 0.5, -0.4, 0.8, 0.1, 0.2, 0.3])
        var thumb = createTemporaryObject(thumbnailComponent, this, { width: 14, samples: samples })
        var wave = findChild(thumb, "wave")
        // floor((14 - 2) / 4) + 1 bars.
        compare(PeakExtractor.lastMaxPeaks, 4)
        compare(wave.sampleCount, 4)
        compare(thumb.waveLength, 4 * 4 + 2)

        thumb.width = 6
        compare(wave.sampleCount, 2)
        thumb.barStep = 2
        compare(wave.sampleCount, 3)

        var calls = PeakExtractor.calls
        thumb.width = 1
        compare(wave.sampleCount, 0)
        compare(PeakExtractor.calls, calls)
        thumb.width = 30
        verify(wave.sampleCount > 0)
        thumb.samples = NewPackedRealArray.fromSize(0)
        compare(wave.sampleCount, 0)
    }
}

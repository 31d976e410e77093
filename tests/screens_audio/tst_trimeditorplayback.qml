import QtQuick
import QtTest
import TKController.SoundPad.AudioTrimEditor

// The trim editor with a sound loaded and an audio output to play to: the range after
// loading, the handles, the frame, switching modes and playing to the range's end.
Item {
    id: top
    width: 900
    height: 520

    Component {
        id: editorComponent
        AudioTrimEditor {
            width: 800
            height: 480
            trimLengthMaximum.enabled: true
            trimLengthMaximum.value: 5000000
        }
    }

    function settle(promise) {
        var outcome = { done: false, value: undefined, error: undefined }
        promise.then(function (v) { outcome.value = v; outcome.done = true },
                     function (e) { outcome.error = e; outcome.done = true })
        return outcome
    }

    TestCase {
        name: "AudioTrimEditorPlayback"
        when: windowShown

        SignalSpy { id: loadedSpy; signalName: "loaded" }
        SignalSpy { id: pulseSpy; signalName: "started" }

        function loadedEditor(seconds, maximum) {
            var editor = createTemporaryObject(editorComponent, top)
            if (maximum !== undefined)
                editor.trimLengthMaximum.value = maximum
            loadedSpy.clear()
            loadedSpy.target = editor
            var outcome = settle(editor.load(world.writeTestWave("sound-" + seconds + ".wav", seconds, [0.2, 0.9, 0.5])))
            tryVerify(function () { return outcome.done }, 60000)
            compare(outcome.error, undefined)
            verify(editor.available)
            verify(!editor.loading)
            compare(loadedSpy.count, 1)
            return editor
        }

        function test_resetDuringLoadCancelsIt() {
            var editor = createTemporaryObject(editorComponent, top)
            var outcome = settle(editor.load(world.writeTestWave("reset.wav", 3)))
            editor.initialize()
            tryVerify(function () { return outcome.done }, 60000)
            compare(outcome.error, "operation cancelled")
            verify(!editor.loading)
            verify(!editor.available)
        }

        function test_rangeAfterLoading_data() {
            return [
                { tag: "2 s sound", seconds: 2, end: 2000000 },
                { tag: "10 s sound", seconds: 10, end: 5000000 },
            ]
        }
        function test_rangeAfterLoading(row) {
            var editor = loadedEditor(row.seconds)
            compare(editor.duration, row.seconds * 1000000)
            compare(editor.trimStartPosition, 0)
            compare(editor.trimEndPosition, row.end)
            compare(editor.currentCursorPosition, 0)
            verify(editor.trimMode)
            // Zoomed so that the range fills 85 % of half the view.
            fuzzyCompare(editor.durationPerPixel, Math.max(2500, Math.min(25000, row.end / 340)), 1e-6)
            compare(findChild(editor, "timeDisplay").text, "00:00.00")
            editor.initialize()
            verify(!editor.available)
            compare(editor.duration, 0)
            compare(editor.trimEndPosition, 0)
        }

        function test_switchingToTrimStartsTheRangeAtTheCursor() {
            var editor = loadedEditor(10)
            editor.mode = AudioTrimEditor.Listen
            editor.setCursor(7500000)
            editor.mode = AudioTrimEditor.Trim
            compare(editor.trimStartPosition, 7500000)
            compare(editor.trimEndPosition, 10000000)
            // Too near the end for the minimum: the range is widened backwards.
            editor.mode = AudioTrimEditor.Listen
            editor.setCursor(9990000)
            editor.mode = AudioTrimEditor.Trim
            compare(editor.trimEndPosition, 10000000)
            compare(editor.trimStartPosition, 10000000 - editor.trimLengthMinimum)
        }

        // Pointer positions stay within a quarter of the width from the centre, where dragging
        // does not scroll the view.
        function test_endHandleStopsAtTheMinimumAndPulses() {
            var editor = loadedEditor(0.5)
            editor.setDurationPerPixel(2500)
            var view = findChild(editor, "waveView")
            var handle = findChild(editor, "endHandle")
            pulseSpy.target = handle.pulse
            pulseSpy.clear()
            // The range 0 .. 0.5 s starts at the centre and is 200 pixels long.
            compare(handle.x, view.width / 2 + 200)
            var y = view.height / 2
            mousePress(view, view.width / 2 + 202, y)
            mouseMove(view, view.width / 2 + 100, y)
            compare(editor.trimEndPosition, 250000)
            compare(pulseSpy.count, 0)
            mouseMove(view, view.width / 2 + 20, y)     // 50 ms: shorter than 50 pixels
            compare(editor.trimEndPosition, 125000)
            compare(pulseSpy.count, 1)
            mouseRelease(view, view.width / 2 + 20, y)
            compare(editor.trimStartPosition, 0)
        }

        function test_frameStopsAtTheSoundsEnd() {
            var editor = loadedEditor(1, 400000)
            editor.setDurationPerPixel(10000)
            compare(editor.trimEndPosition, 400000)
            var view = findChild(editor, "waveView")
            var frame = findChild(editor, "frameHandle")
            // The range is 40 pixels from the centre on; the frame lies along its bottom.
            var x = view.width / 2 + 20
            var y = frame.y + frame.height / 2
            mousePress(view, x, y)
            mouseMove(view, x + 50, y)      // half a second later
            compare(editor.trimStartPosition, 500000)
            compare(editor.trimEndPosition, 900000)
            mouseMove(view, x + 100, y)     // a whole second: pushed back inside
            compare(editor.trimStartPosition, 600000)
            compare(editor.trimEndPosition, 1000000)
            mouseRelease(view, x + 100, y)
            // The cursor was before the range: it moves to its start.
            compare(editor.currentCursorPosition, 600000)
        }

        function test_overviewFrameMovesTheRangeAndTheCursor() {
            var editor = loadedEditor(10)
            var strip = findChild(editor, "overviewStrip")
            // The strip shows the whole 10 s: the range moves by the dragged share of it.
            var shift = 100
            mousePress(strip, 50, strip.height / 2)
            mouseMove(strip, 50 + shift, strip.height / 2)
            mouseRelease(strip, 50 + shift, strip.height / 2)
            var moved = shift / strip.width * 10000000
            fuzzyCompare(editor.trimStartPosition, moved, 1)
            fuzzyCompare(editor.trimEndPosition, moved + 5000000, 1)
            // Not playing: the cursor moved with the range.
            fuzzyCompare(editor.currentCursorPosition, moved, 1)
            // Far past the end: the range stops on it.
            mousePress(strip, 150, strip.height / 2)
            mouseMove(strip, strip.width, strip.height / 2)
            mouseRelease(strip, strip.width, strip.height / 2)
            compare(editor.trimEndPosition, 10000000)
            compare(editor.trimStartPosition, 5000000)
        }

        function test_playbackStopsAtTheRangeEnd() {
            var editor = loadedEditor(2, 600000)
            var button = findChild(editor, "playButton")
            verify(button.activeFocus)
            keyClick(Qt.Key_Space)
            verify(button.checked)
            tryVerify(function () { return editor.currentCursorPosition > 0 }, 60000)
            // It plays up to the end of the range, then stops there.
            tryVerify(function () { return !button.checked }, 60000)
            compare(editor.currentCursorPosition, 600000)
            // Starting again at the range's end starts over at its start.
            keyClick(Qt.Key_Space)
            verify(button.checked)
            compare(editor.currentCursorPosition, 0)
            tryVerify(function () { return !button.checked }, 60000)
            compare(editor.currentCursorPosition, 600000)
        }

        function test_playbackToTheSoundsEndStartsOverNextTime() {
            var editor = loadedEditor(0.8)
            var button = findChild(editor, "playButton")
            keyClick(Qt.Key_Space)
            tryVerify(function () { return !button.checked }, 60000)
            compare(editor.currentCursorPosition, 800000)
            // The player reports the end from its own threads, in more than one step; on a busy
            // sanitizer run the last of them can come late and land inside the next key press,
            // which would stop the new playback at once. Let them all in first.
            wait(500)
            verify(!editor.playing)
            keyClick(Qt.Key_Space)
            verify(button.checked)
            compare(editor.currentCursorPosition, 0)
            tryVerify(function () { return editor.currentCursorPosition > 0 }, 60000)
            tryVerify(function () { return !button.checked }, 60000)
            compare(editor.currentCursorPosition, 800000)
        }
    }
}

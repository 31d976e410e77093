import QtQuick
import QtQuick.Controls
import QtMultimedia
import QuickToolkit 1.0
import QuickGadget 1.0
import AudioKit 1.0
import Common 1.0
import "qrc:/QuickGadget"
import "qrc:/QuickToolkit/promisify.js" as Promisify
import "TrimRules.js" as TrimRules

// Shows one WAV file as a waveform scrolling under a fixed centre cursor, plays it, and lets
// the user choose a range of it. Positions are microseconds; the player works in milliseconds.
Item {
    id: root

    enum Mode { Trim, Listen }

    property color waveActiveColor: "#bfbfc0"
    property color waveInactiveColor: "#949496"
    property color waveHighlightColor: "#ffffff"
    property color waveformViewBackgorundColor: "#212124"
    property color waveformBackgroundColor: "#2B2B2E"
    property color currentCursorColor: "#3F83F6"
    property color trimColor: "#F7D649"
    property TextStyle primaryTextStyle: TextStyle {
        color: "#fefefe"
    }
    property TextStyle secondaryTextStyle: TextStyle {
        color: "#585858"
        font.pixelSize: 12
    }

    readonly property bool available: d.available
    readonly property bool loading: d.loading
    readonly property real trimStartPosition: d.trimStart
    readonly property real trimEndPosition: d.trimEnd
    readonly property url source: player.source
    readonly property var clip: d.clip
    readonly property TrimLengthLimit trimLengthMaximum: TrimLengthLimit {}

    property int mode: AudioTrimEditor.Trim
    readonly property bool trimMode: mode === AudioTrimEditor.Trim
    readonly property bool listenMode: mode === AudioTrimEditor.Listen

    signal loaded()

    // Derived values the handles, the strip and the tests read.
    readonly property real duration: d.available && d.clip ? d.clip.duration : 0
    readonly property real currentCursorPosition: d.cursor
    readonly property real durationPerPixel: d.durationPerPixel
    readonly property real durationPerPeak: d.durationPerPixel * 8
    readonly property real durationPerPeakMinimum: TrimRules.zoomMinimum * 8
    readonly property real trimLengthMinimum: 50 * d.durationPerPixel
    readonly property bool playing: player.playbackState === MediaPlayer.PlayingState

    // ---- Range rules -------------------------------------------------------------------

    function validateTrimStartPosition(pos) {
        return TrimRules.validateTrimStart(pos, d.trimEnd, trimLengthMinimum, trimLengthMaximum)
    }

    function validateTrimEndPosition(pos) {
        return TrimRules.validateTrimEnd(pos, d.trimStart, trimLengthMinimum, trimLengthMaximum, duration)
    }

    function trimForward(start) {
        return TrimRules.trimForward(start, trimLengthMaximum, duration)
    }

    // Answers whether the range can move to [start, end]; where it lands is in moveResult.
    readonly property var moveResult: ({ "start": 0, "end": 0 })
    function testMove(start, end) {
        return TrimRules.testMove(start, end, duration, moveResult)
    }

    function autoScale() {
        setDurationPerPixel(TrimRules.autoScale(d.trimEnd - d.trimStart, waveView.width))
    }

    function setDurationPerPixel(value) {
        d.durationPerPixel = TrimRules.clampZoom(value)
    }

    // ---- Loading -----------------------------------------------------------------------

    // Also abandons a running load, which then rejects with "operation cancelled".
    function initialize() {
        ++d.generation
        reset()
    }

    function reset() {
        cancelWarmUp()
        delayedSeek.stop()
        player.stop()
        player.source = ""
        playButton.checked = false
        d.available = false
        d.clip = null
        d.trimStart = 0
        d.trimEnd = 0
        d.cursor = 0
        d.peakArray = null
        monitor.basePeaks = []
        wave.setSamples(d.noPeaks)
        highlightWave.setSamples(d.noPeaks)
    }

    function load(url) {
        if (d.loading)
            return Promise.reject("editor-busy")
        d.loading = true
        var generation = ++d.generation
        var run = Promisify.promisify(QuickConcurrent.run)
        var view = null
        function stillWanted() {
            if (generation !== d.generation)
                throw "operation cancelled"
        }
        return new Promise(function (resolve) {
            reset()
            // Reading a long file takes a while: off the GUI thread.
            resolve(run.call(QuickConcurrent, WaveLoader, "loadFile(QUrl)", [url]))
        }).then(function (clip) {
            stillWanted()
            if (!clip || clip.frameCount <= 0)
                throw "invalid-format"
            d.clip = clip
            return warmUpPlayer(url)
        }).then(function () {
            stillWanted()
            view = NewSampleView.fromClip(d.clip)
            var channels = d.clip.channelCount
            return run.call(QuickConcurrent, PeakExtractor,
                            "extractFromSampleView(AudioKit::SampleView*, int, int, int, int)",
                            [view, 0, d.clip.frameCount * channels, channels,
                             Math.floor(d.clip.duration / root.durationPerPeakMinimum)])
        }).then(function (peaks) {
            view = null
            stillWanted()
            d.available = true
            d.peakArray = peaks
            monitor.basePeaks = peaks ? peaks.unpack() : []
            d.trimStart = 0
            d.trimEnd = trimForward(0)
            d.cursor = d.trimStart
            mode = AudioTrimEditor.Trim
            autoScale()
            syncFlick()
            draw()
            playButton.forceActiveFocus()
            d.loading = false
            root.loaded()
        }).catch(function (error) {
            view = null
            if (generation === d.generation)
                reset()
            d.loading = false
            throw error
        })
    }

    // Starts the player muted and pauses it at its first position: later playback then
    // starts without delay, and a missing output shows up now.
    function warmUpPlayer(url) {
        return new Promise(function (resolve, reject) {
            // Without any output the media backend can fail hard on play: do not try.
            if (mediaDevices.audioOutputs.length === 0) {
                reject("player-not-available")
                return
            }
            d.warmUp = { "resolve": resolve, "reject": reject }
            output.muted = true
            player.source = url
            player.setPosition(0)
            player.play()
            warmUpTimer.restart()
        })
    }

    function finishWarmUp(error) {
        var pending = d.warmUp
        if (!pending)
            return
        d.warmUp = null
        warmUpTimer.stop()
        if (error) {
            player.stop()
            pending.reject(error)
        } else {
            player.pause()
            pending.resolve()
        }
    }

    function cancelWarmUp() {
        finishWarmUp("operation cancelled")
    }

    // ---- Cursor, view and drawing ------------------------------------------------------

    function rangeStart() {
        return trimMode ? d.trimStart : 0
    }

    function rangeEnd() {
        return trimMode ? d.trimEnd : duration
    }

    function setCursor(position) {
        d.cursor = Math.max(0, Math.min(position, duration))
    }

    // Trim range edges; the handles and the strip call these after applying the rules.
    function setTrimRange(start, end) {
        d.trimStart = start
        d.trimEnd = end
    }

    function syncFlick() {
        d.syncingFlick = true
        flick.contentX = (d.cursor - rangeStart()) / d.durationPerPixel
        d.syncingFlick = false
    }

    function draw() {
        var width = waveView.width
        var dpp = d.durationPerPixel
        var start = Math.max(0, d.cursor - width / 2 * dpp)
        var end = Math.min(d.cursor + width / 2 * dpp, duration - wave.barWidth * dpp)
        if (!d.available || width <= 0 || end <= start) {
            if (wave.sampleCount > 0) {
                wave.setSamples(d.noPeaks)
                highlightWave.setSamples(d.noPeaks)
            }
            return
        }
        var answer = monitor.getPeaks(start, end, d.framePeaks)
        wave.x = width / 2 + (start + answer.offsetTime - d.cursor) / dpp
        wave.setSamples(answer.peaks)
        if (trimMode)
            highlightWave.setSamples(answer.peaks)
    }

    // ---- Playback ----------------------------------------------------------------------

    function seekNow(position) {
        delayedSeek.stop()
        output.muted = false
        player.setPosition(position / 1000)
    }

    // While the user drags, seeks are held back until the position settles.
    function seekLater(position) {
        output.muted = true
        delayedSeek.position = position
        delayedSeek.restart()
    }

    function startPlayback() {
        if (!d.available) {
            playButton.checked = false
            return
        }
        var start = d.cursor
        if (trimMode && Math.abs(d.trimEnd - start) <= 1000)
            start = d.trimStart
        else if (listenMode && Math.abs(duration - start) <= 1000)
            start = 0
        setCursor(start)
        seekNow(start)
        player.play()
    }

    function stopPlayback() {
        if (player.mediaStatus !== MediaPlayer.EndOfMedia && playing)
            player.pause()
    }

    QtObject {
        id: d
        property bool available: false
        property bool loading: false
        property var clip: null
        // The base peaks' array; held here (a var) so that the script engine keeps it.
        property var peakArray: null
        property real trimStart: 0
        property real trimEnd: 0
        property real cursor: 0
        property real durationPerPixel: TrimRules.zoomMinimum
        property var warmUp: null
        // Counts loads and resets, so that a load overtaken by a reset gives up.
        property int generation: 0
        property bool syncingFlick: false
        // Reused for every frame, so that drawing allocates nothing.
        property var framePeaks: []
        readonly property var noPeaks: []

        onCursorChanged: {
            root.draw()
            if (!flick.moving)
                root.syncFlick()
        }
        onDurationPerPixelChanged: {
            if (!zoomSlider.pressed)
                zoomSlider.value = TrimRules.sliderFromZoom(durationPerPixel)
            root.syncFlick()
            root.draw()
        }
        onTrimStartChanged: if (!flick.moving) root.syncFlick()
    }

    // On the derived flag rather than on mode, so that everything reading it sees the new mode.
    onTrimModeChanged: {
        if (trimMode && d.available) {
            d.trimEnd = trimForward(d.cursor)
            d.trimStart = validateTrimStartPosition(d.cursor)
        }
        syncFlick()
        draw()
    }

    PeakMonitor {
        id: monitor
        baseDurationPerPeak: root.durationPerPeakMinimum
        durationPerPeak: root.durationPerPeak
    }

    MediaDevices { id: mediaDevices }

    MediaPlayer {
        id: player
        audioOutput: AudioOutput {
            id: output
            device: mediaDevices.defaultAudioOutput
            onDeviceChanged: {
                if (player.playbackState === MediaPlayer.PausedState) {
                    player.stop()
                    player.setPosition(d.cursor / 1000)
                }
            }
        }
        onPositionChanged: {
            if (d.warmUp && player.position > 0)
                root.finishWarmUp(null)
        }
        onErrorOccurred: function (error, errorString) {
            if (d.warmUp)
                root.finishWarmUp("player-not-available")
            else
                console.warn("AudioTrimEditor: playback failed:", errorString)
        }
        onPlaybackStateChanged: {
            if (!d.warmUp && playbackState !== MediaPlayer.PlayingState)
                playButton.checked = false
        }
        onMediaStatusChanged: {
            if (mediaStatus === MediaPlayer.EndOfMedia && !d.warmUp)
                root.setCursor(root.trimMode ? d.trimEnd : root.duration)
        }
    }

    Timer {
        id: warmUpTimer
        interval: 5000
        onTriggered: root.finishWarmUp("player-not-available")
    }

    Timer {
        id: delayedSeek
        property real position: 0
        interval: 100
        onTriggered: {
            output.muted = false
            player.setPosition(position / 1000)
        }
    }

    // Follows the player while it plays.
    Timer {
        id: follow
        interval: 3
        repeat: true
        running: root.playing && !delayedSeek.running && !d.warmUp
        onTriggered: {
            var position = player.position
            if (position === 0)
                return
            var cursor = position * 1000
            if (root.trimMode && cursor >= d.trimEnd) {
                player.pause()
                output.muted = true
                root.setCursor(d.trimEnd)
                return
            }
            root.setCursor(cursor)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.waveformViewBackgorundColor
    }

    Column {
        id: layout
        anchors.fill: parent
        anchors.topMargin: 12
        spacing: 8

        // The main view: the waveform moves under the centre cursor.
        Item {
            id: waveView
            objectName: "waveView"
            width: parent.width
            height: Math.max(80, layout.height - ruler.height - stripRow.height - timeDisplay.height
                                 - playRow.height - 4 * layout.spacing - 12)
            clip: true

            onWidthChanged: root.draw()

            Rectangle {
                anchors.fill: parent
                color: root.waveformBackgroundColor
            }

            // The trim range, tinted.
            Rectangle {
                id: trimTint
                visible: root.trimMode && root.available
                x: waveView.width / 2 + (d.trimStart - d.cursor) / d.durationPerPixel
                width: (d.trimEnd - d.trimStart) / d.durationPerPixel
                height: parent.height
                color: Qt.rgba(root.trimColor.r, root.trimColor.g, root.trimColor.b, 0.2)
            }

            WaveformGeometry {
                id: wave
                objectName: "wave"
                y: 4
                height: parent.height - 8 - trimView.frameHeight
                width: sampleCount * barStep
                barStep: 8
                barWidth: 2
                waveColor: root.trimMode ? root.waveInactiveColor : root.waveActiveColor
                layer.enabled: true
            }

            // The bars inside the range, redrawn in the highlight colour.
            Item {
                visible: trimTint.visible
                x: trimTint.x
                width: trimTint.width
                height: parent.height
                clip: true
                WaveformGeometry {
                    id: highlightWave
                    x: wave.x - trimTint.x
                    y: wave.y
                    width: wave.width
                    height: wave.height
                    barStep: 8
                    barWidth: 2
                    waveColor: root.waveHighlightColor
                    layer.enabled: true
                }
            }

            // Scrolling: the content is the range plus one view width, so that both ends can
            // reach the centre cursor.
            Flickable {
                id: flick
                objectName: "flick"
                anchors.fill: parent
                interactive: root.available && !root.playing
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: (root.rangeEnd() - root.rangeStart()) / d.durationPerPixel + width
                contentHeight: height
                onContentXChanged: {
                    if (d.syncingFlick || !moving)
                        return
                    root.setCursor(root.rangeStart() + contentX * d.durationPerPixel)
                }
            }

            TrimView {
                id: trimView
                objectName: "trimView"
                anchors.fill: parent
                editor: root
                visible: root.trimMode && root.available
            }

            TimeCursor {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 2
                height: parent.height - 4
                color: root.currentCursorColor
            }

            WheelHandler {
                acceptedModifiers: Qt.ControlModifier
                target: null
                onWheel: function (event) {
                    root.setDurationPerPixel(d.durationPerPixel - event.angleDelta.y)
                }
            }

            PinchHandler {
                id: pinch
                target: null
                property real previousScale: 1
                onActiveChanged: previousScale = 1
                onActiveScaleChanged: {
                    root.setDurationPerPixel(d.durationPerPixel * previousScale / activeScale)
                    previousScale = activeScale
                }
            }
        }

        // The time scale under the waveform; it reaches 30 pixels further left for its labels.
        Item {
            id: ruler
            width: parent.width
            height: 30
            clip: true
            TimeRuler {
                readonly property var marks: TrimRules.rulerMarks(d.durationPerPixel)
                x: -30
                width: parent.width + 30
                height: parent.height
                durationPerPixel: d.durationPerPixel
                startTime: d.cursor - (waveView.width / 2 + 30) * d.durationPerPixel
                markInterval: marks.interval
                majorMarkSteps: marks.major
                primaryColor: root.secondaryTextStyle.color
                visible: root.available
            }
        }

        Item {
            id: stripRow
            width: parent.width
            height: 45 + 8

            OverviewStrip {
                id: strip
                objectName: "overviewStrip"
                x: 20
                y: 4
                width: parent.width - 40 - zoomControls.width - 12
                height: 45
                editor: root
                peakArray: d.peakArray
            }

            Row {
                id: zoomControls
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: strip.verticalCenter
                spacing: 4

                ZoomButton {
                    objectName: "zoomOutButton"
                    plus: false
                    color: root.secondaryTextStyle.color
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: {
                        zoomSlider.value = Math.min(1, zoomSlider.value + 0.1)
                        zoomSlider.moved()
                    }
                }
                Slider {
                    id: zoomSlider
                    objectName: "zoomSlider"
                    width: 120
                    from: 1
                    to: 0
                    value: 0
                    anchors.verticalCenter: parent.verticalCenter
                    onMoved: root.setDurationPerPixel(TrimRules.zoomFromSlider(value))
                }
                ZoomButton {
                    objectName: "zoomInButton"
                    plus: true
                    color: root.secondaryTextStyle.color
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: {
                        zoomSlider.value = Math.max(0, zoomSlider.value - 0.1)
                        zoomSlider.moved()
                    }
                }
            }
        }

        TimeDisplay {
            id: timeDisplay
            objectName: "timeDisplay"
            width: parent.width
            height: 40
            time: d.cursor
            duration: root.duration
            available: root.available
            // The time keeps its own large face; the style gives its colour.
            color: root.primaryTextStyle.color
        }

        Item {
            id: playRow
            width: parent.width
            height: 64
            PlayButton {
                id: playButton
                objectName: "playButton"
                anchors.centerIn: parent
                color: root.primaryTextStyle.color
                onToggled: checked ? root.startPlayback() : root.stopPlayback()
            }
        }
    }
}

import QtQuick
import QuickToolkit 1.0
import QuickGadget 1.0

// The whole sound at a glance, with the trim range and the cursor. In Trim mode the range's
// frame can be dragged; in Listen mode pressing sets the cursor.
Item {
    id: root

    // The AudioTrimEditor this belongs to.
    property Item editor: null
    property PackedRealArray peakArray: null

    readonly property real duration: editor ? editor.duration : 0
    readonly property real scaleX: duration > 0 ? width / duration : 0
    readonly property real rangeX: editor ? editor.trimStartPosition * scaleX : 0
    readonly property real rangeWidth: editor ? (editor.trimEndPosition - editor.trimStartPosition) * scaleX : 0
    readonly property bool showRange: editor && editor.trimMode && editor.available

    // Frame drag state.
    property real pressX: 0
    property real pressStart: 0
    property real pressLength: 0

    Rectangle {
        anchors.fill: parent
        color: root.editor ? root.editor.waveformBackgroundColor : "#2B2B2E"
    }

    ThumbnailWaveform {
        id: thumbnail
        anchors.fill: parent
        samples: root.peakArray
        barStep: 3
        barWidth: 1
        waveColor: root.editor ? (root.editor.trimMode ? root.editor.waveInactiveColor
                                                        : root.editor.waveActiveColor) : "#949496"
    }

    Rectangle {
        visible: root.showRange
        x: root.rangeX
        width: root.rangeWidth
        height: parent.height
        color: root.editor ? Qt.rgba(root.editor.trimColor.r, root.editor.trimColor.g,
                                     root.editor.trimColor.b, 0.2) : "transparent"
        clip: true
        ThumbnailWaveform {
            x: -root.rangeX
            width: root.width
            height: root.height
            samples: root.peakArray
            barStep: 3
            barWidth: 1
            waveColor: root.editor ? root.editor.waveHighlightColor : "white"
        }
    }

    // Listen mode: the cursor goes where the pointer is.
    MouseArea {
        enabled: root.editor && root.editor.listenMode && root.editor.available
        anchors.fill: parent
        preventStealing: true
        function place(x) {
            var e = root.editor
            var t = Math.max(0, Math.min(x / root.width, 1)) * root.duration
            e.setCursor(t)
            if (e.playing)
                e.seekLater(t)
        }
        onPressed: function (mouse) { place(mouse.x) }
        onPositionChanged: function (mouse) { place(mouse.x) }
    }

    TrimOverview {
        id: frame
        objectName: "trimOverview"
        visible: root.showRange
        x: root.rangeX
        width: Math.max(6, root.rangeWidth)
        height: parent.height
        color: root.editor ? root.editor.trimColor : "#F7D649"
        onPressedAt: function (x) {
            var e = root.editor
            root.pressX = x
            root.pressStart = e.trimStartPosition
            root.pressLength = e.trimEndPosition - e.trimStartPosition
        }
        onMovedTo: function (x) {
            var e = root.editor
            if (root.scaleX <= 0)
                return
            var before = e.trimStartPosition
            var start = root.pressStart + (x - root.pressX) / root.scaleX
            if (!e.testMove(start, start + root.pressLength))
                return
            e.setTrimRange(e.moveResult.start, e.moveResult.end)
            if (!e.playing)
                e.setCursor(e.currentCursorPosition + e.trimStartPosition - before)
        }
        onReleased: {
            var e = root.editor
            var c = e.currentCursorPosition
            if (e.playing && (c < e.trimStartPosition || c > e.trimEndPosition)) {
                e.setCursor(e.trimStartPosition)
                e.seekNow(e.trimStartPosition)
            }
        }
    }

    // The cursor, reaching a little above and below the strip.
    Rectangle {
        visible: root.editor && root.editor.available
        x: (root.editor ? root.editor.currentCursorPosition : 0) * root.scaleX
        y: -3.5
        width: 1
        height: parent.height + 7
        color: root.editor ? root.editor.currentCursorColor : "#3F83F6"
    }
}

import QtQuick

// The trim handles over the main waveform: a start and an end handle at the range's edges and
// a frame along its bottom that moves the whole range. Dragging near the view's sides scrolls.
Item {
    id: root

    // The AudioTrimEditor this belongs to.
    property Item editor: null
    readonly property real frameHeight: 12 / 1.4
    readonly property real handleWidth: 12

    readonly property real cursor: editor ? editor.currentCursorPosition : 0
    readonly property real durationPerPixel: editor ? editor.durationPerPixel : 1
    readonly property real startX: width / 2 + ((editor ? editor.trimStartPosition : 0) - cursor) / durationPerPixel
    readonly property real endX: width / 2 + ((editor ? editor.trimEndPosition : 0) - cursor) / durationPerPixel
    readonly property color trimColor: editor ? editor.trimColor : "#F7D649"

    readonly property int noDrag: 0
    readonly property int startDrag: 1
    readonly property int endDrag: 2
    readonly property int frameDrag: 3
    property int dragging: noDrag

    // Drag state, kept in plain properties so that move events allocate nothing.
    property real pointerX: 0
    property real frameOffsetStart: 0
    property real frameLength: 0
    property int scrollMode: 0          // 0 none, 1 linear, 2 accelerating
    property int scrollDirection: 0
    property int scrollMultiplier: 1

    function timeAt(x) {
        return cursor + (x - width / 2) * durationPerPixel
    }

    // Puts the dragged handle (or the frame) where the pointer asks, within the rules.
    // Answers whether anything moved.
    function applyDrag() {
        var e = editor
        var t = timeAt(pointerX)
        var before0 = e.trimStartPosition
        var before1 = e.trimEndPosition
        if (dragging === startDrag) {
            var start = e.validateTrimStartPosition(t)
            if (start !== t)
                pulse(startHandle)
            e.setTrimRange(start, before1)
        } else if (dragging === endDrag) {
            var end = e.validateTrimEndPosition(t)
            if (end !== t)
                pulse(endHandle)
            e.setTrimRange(before0, end)
        } else if (dragging === frameDrag) {
            var from = t - frameOffsetStart
            if (e.testMove(from, from + frameLength))
                e.setTrimRange(e.moveResult.start, e.moveResult.end)
        }
        return e.trimStartPosition !== before0 || e.trimEndPosition !== before1
    }

    function pulse(handle) {
        if (!handle.pulse.running)
            handle.pulse.restart()
    }

    function press(kind, x) {
        var e = editor
        dragging = kind
        pointerX = x
        frameOffsetStart = timeAt(x) - e.trimStartPosition
        frameLength = e.trimEndPosition - e.trimStartPosition
        scrollMode = 0
        scrollDirection = 0
        scrollMultiplier = 1
    }

    function move(x) {
        var offset = x - width / 2
        var distance = Math.abs(offset)
        var direction = offset > 0 ? 1 : -1
        var mode = distance > width * 3 / 8 ? 2 : distance > width / 4 ? 1 : 0
        if (scrollDirection !== 0 && (x - pointerX) * scrollDirection < -0.2)
            mode = 0
        if (mode !== scrollMode || direction !== scrollDirection)
            scrollMultiplier = 1
        scrollMode = mode
        scrollDirection = mode === 0 ? 0 : direction
        pointerX = x
        applyDrag()
    }

    function release() {
        var e = editor
        var kind = dragging
        dragging = noDrag
        scrollMode = 0
        scrollDirection = 0
        var c = e.currentCursorPosition
        if ((kind === startDrag || kind === frameDrag) && c < e.trimStartPosition) {
            e.setCursor(e.trimStartPosition)
            if (e.playing)
                e.seekNow(e.trimStartPosition)
        } else if ((kind === endDrag || kind === frameDrag) && c > e.trimEndPosition) {
            e.setCursor(e.trimEndPosition)
        }
    }

    // One step of edge scrolling: the cursor moves, and the dragged handle with it as far as
    // the rules allow; when the handle cannot move, nothing scrolls.
    function scrollStep() {
        var e = editor
        var steps = scrollMode === 2 ? scrollMultiplier++ : 1
        var before = e.currentCursorPosition
        var target = Math.max(0, Math.min(before + scrollDirection * 15 * steps * durationPerPixel, e.duration))
        if (target === before)
            return
        e.setCursor(target)
        if (!applyDrag()) {
            e.setCursor(before)
            return
        }
        if (e.playing)
            e.seekLater(target)
    }

    Timer {
        interval: 100
        repeat: true
        running: root.dragging !== root.noDrag && root.scrollMode !== 0
        onTriggered: root.scrollStep()
    }

    // How far each handle can still go while the maximum length holds.
    Rectangle {
        readonly property real room: root.editor ? Math.min(root.editor.trimStartPosition,
                                                            root.editor.trimLengthMaximum.value
                                                            - (root.editor.trimEndPosition - root.editor.trimStartPosition)) : 0
        visible: root.dragging !== root.noDrag && root.editor && root.editor.trimLengthMaximum.enabled
        width: Math.max(0, room / root.durationPerPixel)
        x: root.startX - width
        height: root.height
        color: Qt.rgba(1, 1, 1, 0.05)
    }
    Rectangle {
        readonly property real room: root.editor ? Math.min(root.editor.duration - root.editor.trimEndPosition,
                                                            root.editor.trimLengthMaximum.value
                                                            - (root.editor.trimEndPosition - root.editor.trimStartPosition)) : 0
        visible: root.dragging !== root.noDrag && root.editor && root.editor.trimLengthMaximum.enabled
        width: Math.max(0, room / root.durationPerPixel)
        x: root.endX
        height: root.height
        color: Qt.rgba(1, 1, 1, 0.05)
    }

    // The frame along the bottom of the range.
    Rectangle {
        id: frameHandle
        objectName: "frameHandle"
        x: root.startX
        width: Math.max(0, root.endX - root.startX)
        height: root.frameHeight
        y: root.height - height
        color: root.trimColor
        opacity: 0.3
        MouseArea {
            anchors.fill: parent
            anchors.margins: -10
            preventStealing: true
            onPressed: function (mouse) { root.press(root.frameDrag, frameHandle.x + x + mouse.x) }
            onPositionChanged: function (mouse) { root.move(frameHandle.x + x + mouse.x) }
            onReleased: root.release()
            onCanceled: root.release()
        }
    }

    TrimHandle {
        id: startHandle
        objectName: "startHandle"
        x: root.startX - width
        width: root.handleWidth
        height: root.height
        color: root.trimColor
        roundLeft: true
        onPressedAt: function (x) { root.press(root.startDrag, x) }
        onMovedTo: function (x) { root.move(x) }
        onReleased: root.release()
    }

    TrimHandle {
        id: endHandle
        objectName: "endHandle"
        x: root.endX
        width: root.handleWidth
        height: root.height
        color: root.trimColor
        roundLeft: false
        onPressedAt: function (x) { root.press(root.endDrag, x) }
        onMovedTo: function (x) { root.move(x) }
        onReleased: root.release()
    }
}

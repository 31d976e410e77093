import QtQuick

// How far the recording has come: a grey ring with a red arc from the top, clockwise.
Canvas {
    id: root

    // 0 to 1.
    property real progress: 0
    property real lineWidth: 12

    implicitWidth: 200
    implicitHeight: 200
    onProgressChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        var c = getContext("2d")
        c.reset()
        var r = Math.min(width, height) / 2 - lineWidth / 2
        if (r <= 0)
            return
        var cx = width / 2, cy = height / 2
        c.lineWidth = lineWidth
        c.strokeStyle = "#333333"
        c.beginPath()
        c.arc(cx, cy, r, 0, 2 * Math.PI)
        c.stroke()
        // A round-capped dot marks the start even at 0.
        var p = Math.max(0.0001, Math.min(1, progress))
        c.strokeStyle = "#e46158"
        c.lineCap = "round"
        c.beginPath()
        c.arc(cx, cy, r, -Math.PI / 2, -Math.PI / 2 + p * 2 * Math.PI)
        c.stroke()
    }
}

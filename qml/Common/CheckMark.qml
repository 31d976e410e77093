import QtQuick

// A tick drawn with one stroke.
Canvas {
    id: root

    property color color: "#000000"
    property real lineWidth: 2

    onColorChanged: requestPaint()
    onLineWidthChanged: requestPaint()

    onPaint: {
        var c = getContext("2d")
        c.reset()
        var l = lineWidth, t = lineWidth
        var r = width - lineWidth, b = height - lineWidth
        var w = r - l, h = b - t
        c.strokeStyle = root.color
        c.lineWidth = lineWidth
        c.lineCap = "round"
        c.lineJoin = "round"
        c.beginPath()
        c.moveTo(l, t + 0.6 * h)
        c.lineTo(l + 0.4 * w, b)
        c.lineTo(r, t)
        c.stroke()
    }
}

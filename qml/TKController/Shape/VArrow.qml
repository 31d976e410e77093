import QtQuick

// A "V" whose tip points in `direction`, inset by the line width.
Canvas {
    id: root

    enum Direction { Top, Left, Bottom, Right }

    property color color: "#000000"
    property real lineWidth: 2
    property int direction: VArrow.Direction.Top

    onColorChanged: requestPaint()
    onLineWidthChanged: requestPaint()
    onDirectionChanged: requestPaint()
    onWidthChanged: requestPaint()
    onAvailableChanged: requestPaint()
    onWindowChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        var w = lineWidth
        var l = w, t = w, r = width - w, b = height - w
        ctx.lineWidth = w
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.strokeStyle = color
        ctx.beginPath()
        switch (direction) {
        case VArrow.Direction.Top:
            ctx.moveTo(l, b); ctx.lineTo(width / 2, t); ctx.lineTo(r, b); break
        case VArrow.Direction.Bottom:
            ctx.moveTo(l, t); ctx.lineTo(width / 2, b); ctx.lineTo(r, t); break
        case VArrow.Direction.Left:
            ctx.moveTo(r, t); ctx.lineTo(l, height / 2); ctx.lineTo(r, b); break
        default:
            ctx.moveTo(l, t); ctx.lineTo(r, height / 2); ctx.lineTo(l, b); break
        }
        ctx.stroke()
    }
}

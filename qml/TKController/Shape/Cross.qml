import QtQuick

// A "+" or "×" stroked with round caps, inset by the line width.
Canvas {
    id: root

    readonly property int typePlus: 0
    readonly property int typeMulti: 1
    property color color: "#000000"
    property real lineWidth: 2
    property int type: typeMulti

    onColorChanged: requestPaint()
    onLineWidthChanged: requestPaint()
    onTypeChanged: requestPaint()
    onWidthChanged: requestPaint()
    onAvailableChanged: requestPaint()
    onWindowChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        var w = lineWidth
        ctx.lineWidth = w
        ctx.lineCap = "round"
        ctx.strokeStyle = color
        ctx.beginPath()
        if (type === typePlus) {
            ctx.moveTo(width / 2, w)
            ctx.lineTo(width / 2, height - w)
            ctx.moveTo(w, height / 2)
            ctx.lineTo(width - w, height / 2)
        } else {
            ctx.moveTo(w, w)
            ctx.lineTo(width - w, height - w)
            ctx.moveTo(width - w, w)
            ctx.lineTo(w, height - w)
        }
        ctx.stroke()
    }
}

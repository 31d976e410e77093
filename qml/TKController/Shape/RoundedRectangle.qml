import QtQuick

// A rectangle whose corners are rounded one by one, filled and optionally outlined.
Canvas {
    id: root

    property color color: "#ffffff"
    property real radius: 4
    property real borderWidth: 0
    property color borderColor: "#a0a0a0"
    property bool topLeftRound: false
    property bool topRightRound: false
    property bool bottomRightRound: false
    property bool bottomLeftRound: false

    onColorChanged: requestPaint()
    onRadiusChanged: requestPaint()
    onBorderWidthChanged: requestPaint()
    onBorderColorChanged: requestPaint()
    onTopLeftRoundChanged: requestPaint()
    onTopRightRoundChanged: requestPaint()
    onBottomRightRoundChanged: requestPaint()
    onBottomLeftRoundChanged: requestPaint()
    onWidthChanged: requestPaint()
    onAvailableChanged: requestPaint()
    onWindowChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        var b = borderWidth
        var x0 = b / 2, y0 = b / 2
        var x1 = width - b, y1 = height - b
        var tl = topLeftRound ? radius : 0
        var tr = topRightRound ? radius : 0
        var br = bottomRightRound ? radius : 0
        var bl = bottomLeftRound ? radius : 0
        ctx.beginPath()
        ctx.moveTo(x0 + tl, y0)
        ctx.lineTo(x1 - tr, y0)
        ctx.arcTo(x1, y0, x1, y0 + tr, tr)
        ctx.lineTo(x1, y1 - br)
        ctx.arcTo(x1, y1, x1 - br, y1, br)
        ctx.lineTo(x0 + bl, y1)
        ctx.arcTo(x0, y1, x0, y1 - bl, bl)
        ctx.lineTo(x0, y0 + tl)
        ctx.arcTo(x0, y0, x0 + tl, y0, tl)
        ctx.closePath()
        ctx.fillStyle = color
        ctx.fill()
        if (b > 0) {
            ctx.lineWidth = b
            ctx.strokeStyle = borderColor
            ctx.stroke()
        }
    }
}

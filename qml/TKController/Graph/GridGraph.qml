import QtQuick

// A background grid with tick texts. The canvas reaches beyond the item by the padding on
// every side, so the texts sit outside the plotted area.
Rectangle {
    id: root

    property var xticks: ["0", "1", "2", "3", "4", "5"]
    property var yticks: ["0", "1", "2", "3", "4", "5"]
    property real paddingTop: 10
    property real paddingRight: 10
    property real paddingBottom: 20
    property real paddingLeft: 50
    property real lineWidth: 1
    property color lineColor: "#303338"
    property color textColor: "#a0ffffff"
    property string fontFamily: "Noto Sans CJK JP"
    property int fontPixelSize: 12

    color: "transparent"

    function repaint() { canvas.requestPaint() }

    onXticksChanged: repaint()
    onYticksChanged: repaint()
    onWidthChanged: repaint()
    onHeightChanged: repaint()
    Component.onCompleted: repaint()

    Canvas {
        id: canvas
        x: -root.paddingLeft
        y: -root.paddingTop
        width: root.width + root.paddingLeft + root.paddingRight
        height: root.height + root.paddingTop + root.paddingBottom
        onAvailableChanged: requestPaint()

        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = root.lineWidth
            ctx.strokeStyle = root.lineColor
            ctx.fillStyle = root.textColor
            ctx.font = root.fontPixelSize + "px \"" + root.fontFamily + "\""
            var nx = root.xticks.length
            var stepX = nx < 2 ? 0 : root.width / (nx - 1)
            ctx.textAlign = "center"
            ctx.textBaseline = "top"
            for (var i = 0; i < nx; ++i) {
                var x = Math.round(root.paddingLeft + i * stepX) + 0.5
                ctx.beginPath()
                ctx.moveTo(x, root.paddingTop)
                ctx.lineTo(x, height - root.paddingBottom)
                ctx.stroke()
                ctx.fillText(root.xticks[i], x, height - root.paddingBottom + 3)
            }
            var ny = root.yticks.length
            var stepY = ny < 2 ? 0 : root.height / (ny - 1)
            ctx.textAlign = "left"
            ctx.textBaseline = "middle"
            for (var j = 0; j < ny; ++j) {
                var y = Math.round(height - root.paddingBottom - j * stepY) + 0.5
                ctx.beginPath()
                ctx.moveTo(root.paddingLeft, y)
                ctx.lineTo(width - root.paddingRight, y)
                ctx.stroke()
                ctx.fillText(root.yticks[j], root.paddingLeft + 4, y)
            }
        }
    }
}

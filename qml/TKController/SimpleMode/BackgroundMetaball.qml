import QtQuick
import "SimpleModeLogic.js" as Logic

// The use background: three pairs of circles, merged into blobs, that pull together for
// talking and apart for singing.
Rectangle {
    id: root

    property real progress: 0
    readonly property alias canvas: canvas

    color: Qt.rgba(235 / 255, 239 / 255, 242 / 255, 1)

    states: [
        State { name: "TIGHT"; PropertyChanges { target: root; progress: 0 } },
        State { name: "WIDE"; PropertyChanges { target: root; progress: 1 } }
    ]
    transitions: Transition {
        NumberAnimation { property: "progress"; duration: 600; easing.type: Easing.InOutBack; easing.overshoot: 5 }
    }

    onProgressChanged: canvas.requestPaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        antialiasing: true
        // A hidden canvas does not paint, so it catches up when it is shown again.
        onVisibleChanged: if (visible) requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        readonly property var colors: [[225, 231, 235], [214, 222, 229], [203, 212, 222]]

        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            if (width <= 0 || height <= 0)
                return
            var cx = width / 2, cy = height / 2
            for (var pair = 0; pair < 3; ++pair) {
                var c = Logic.metaballCircles(pair, root.progress, cx, cy)
                ctx.beginPath()
                if (!Logic.drawMetaball(ctx, c.x1, c.y1, c.r1, c.x2, c.y2, c.r2, 2.4, 0.8))
                    continue
                var to = colors[pair]
                var gradient = ctx.createLinearGradient(0, 0, width, 0)
                gradient.addColorStop(0, Qt.rgba(235 / 255, 239 / 255, 242 / 255, 1))
                gradient.addColorStop(1, Qt.rgba(to[0] / 255, to[1] / 255, to[2] / 255, 1))
                ctx.fillStyle = gradient
                ctx.fill()
            }
        }
    }
}

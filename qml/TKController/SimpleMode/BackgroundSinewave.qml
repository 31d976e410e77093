import QtQuick
import "SimpleModeLogic.js" as Logic

// The voice-range background: a soft bump under the chosen position of the slider.
Rectangle {
    id: root

    property real amplifier0: 0
    property real amplifier1: 0
    property real amplifier2: 0
    readonly property alias canvas: canvas

    color: Qt.rgba(235 / 255, 239 / 255, 242 / 255, 1)

    states: [
        State { name: "LEFT"; PropertyChanges { target: root; amplifier0: 0.7; amplifier1: 0; amplifier2: 0 } },
        State { name: "CENTER"; PropertyChanges { target: root; amplifier0: 0; amplifier1: 0.7; amplifier2: 0 } },
        State { name: "RIGHT"; PropertyChanges { target: root; amplifier0: 0; amplifier1: 0; amplifier2: 0.7 } }
    ]
    transitions: Transition {
        NumberAnimation {
            properties: "amplifier0,amplifier1,amplifier2"
            duration: 600
            easing.type: Easing.InOutBack
        }
    }

    onAmplifier0Changed: canvas.requestPaint()
    onAmplifier1Changed: canvas.requestPaint()
    onAmplifier2Changed: canvas.requestPaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        antialiasing: true
        // A hidden canvas does not paint, so it catches up when it is shown again.
        onVisibleChanged: if (visible) requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var w = Math.floor(width), h = height
            if (w <= 0 || h <= 0)
                return
            var a0 = root.amplifier0, a1 = root.amplifier1, a2 = root.amplifier2
            ctx.beginPath()
            ctx.moveTo(0, h + Logic.sineOffset(0, w, h, a0, a1, a2))
            for (var x = 1; x < w; ++x)
                ctx.lineTo(x, h + Logic.sineOffset(x, w, h, a0, a1, a2))
            ctx.lineTo(w, h + Logic.sineOffset(w, w, h, a0, a1, a2))
            ctx.lineTo(w, h)
            ctx.lineTo(0, h)
            ctx.closePath()
            var gradient = ctx.createLinearGradient(0, 0, w, 0)
            gradient.addColorStop(0, Qt.rgba(235 / 255, 239 / 255, 242 / 255, 1))
            gradient.addColorStop(1, Qt.rgba(214 / 255, 222 / 255, 229 / 255, 1))
            ctx.fillStyle = gradient
            ctx.fill()
        }
    }
}

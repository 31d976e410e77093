import QtQuick
import "SimpleModeLogic.js" as Logic

// The microphone background: two overlapping triangles that change shape with the answer.
Rectangle {
    id: root

    property real progress: 0
    readonly property alias canvas: canvas
    // The triangles as drawn now, relative to the centre.
    readonly property var shape: d.shape

    color: Qt.rgba(235 / 255, 239 / 255, 242 / 255, 1)
    state: "CENTER"
    // The shapes are morphed by hand below; the states only name the key frames.
    states: [State { name: "LEFT" }, State { name: "CENTER" }, State { name: "RIGHT" }]

    onStateChanged: {
        if (!d.morph.retarget(state))
            return
        animation.stop()
        progress = 0
        animation.start()
    }
    onProgressChanged: {
        d.morph.setProgress(progress)
        d.shape = d.morph.current
        canvas.requestPaint()
    }

    QtObject {
        id: d
        property var morph: new Logic.TriangleMorph("CENTER")
        property var shape: morph.current
    }

    NumberAnimation {
        id: animation
        target: root
        property: "progress"
        from: 0
        to: 1
        duration: 600
        easing.type: Easing.InOutBack
        easing.overshoot: 2
    }

    Canvas {
        id: canvas
        anchors.fill: parent
        antialiasing: true
        onVisibleChanged: if (visible) requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            if (width <= 0 || height <= 0)
                return
            var cx = width / 2, cy = height / 2
            ctx.beginPath()
            d.shape.forEach(function (t) {
                ctx.moveTo(cx + t[0], cy + t[1])
                ctx.lineTo(cx + t[2], cy + t[3])
                ctx.lineTo(cx + t[4], cy + t[5])
                ctx.closePath()
            })
            var gradient = ctx.createLinearGradient(0, 0, width, 0)
            gradient.addColorStop(0, Qt.rgba(225 / 255, 231 / 255, 235 / 255, 1))
            gradient.addColorStop(1, Qt.rgba(214 / 255, 222 / 255, 229 / 255, 1))
            ctx.fillStyle = gradient
            ctx.fill()
        }
    }
}

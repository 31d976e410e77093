import QtQuick

// The rounded square of the simple-mode buttons and slider: four corner curves whose control
// points lie `curve` inside each corner (the smaller, the squarer), filled with a diagonal
// gradient and outlined in white.
Canvas {
    id: root

    property int curve: 0
    property real outlineWidth: 2
    property color outlineColor: "#ffffff"
    property color gradientFrom: "#ffffff"
    property color gradientTo: "#ffffff"

    readonly property string allWhiteState: "AllWhite"
    readonly property string whiteGradiationState: "WhiteGradiation"
    readonly property string redGradietionState: "RedGradietion"

    antialiasing: true
    state: allWhiteState

    states: [
        State { name: "AllWhite"; PropertyChanges { target: root; gradientFrom: "#ffffff"; gradientTo: "#ffffff" } },
        State { name: "WhiteGradiation"; PropertyChanges { target: root; gradientFrom: "#ffffff"; gradientTo: "#f7f9fb" } },
        State { name: "RedGradietion"; PropertyChanges { target: root; gradientFrom: "#e7736e"; gradientTo: "#e56a64" } }
    ]
    transitions: Transition {
        ColorAnimation { properties: "gradientFrom,gradientTo"; duration: 200 }
    }

    // The canvas follows the colour animation for about a second after a change of state.
    onStateChanged: {
        if (!d.completed)
            return
        repaintTimer.remaining = 31
        repaintTimer.restart()
    }
    Timer {
        id: repaintTimer
        property int remaining: 0
        interval: 33
        repeat: true
        onTriggered: {
            root.requestPaint()
            remaining -= 1
            if (remaining <= 0)
                stop()
        }
    }

    QtObject {
        id: d
        property bool completed: false
    }
    Component.onCompleted: d.completed = true

    onCurveChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onVisibleChanged: if (visible) requestPaint()

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        var w = outlineWidth
        var left = w, top = w, right = width - w, bottom = height - w
        if (right <= left || bottom <= top)
            return
        var c = curve
        var midX = (left + right) / 2, midY = (top + bottom) / 2
        ctx.beginPath()
        ctx.moveTo(midX, top)
        ctx.bezierCurveTo(right - c, top, right, top + c, right, midY)
        ctx.bezierCurveTo(right, bottom - c, right - c, bottom, midX, bottom)
        ctx.bezierCurveTo(left + c, bottom, left, bottom - c, left, midY)
        ctx.bezierCurveTo(left, top + c, left + c, top, midX, top)
        ctx.closePath()
        var gradient = ctx.createLinearGradient(left, top, right, bottom)
        gradient.addColorStop(0, gradientFrom)
        gradient.addColorStop(1, gradientTo)
        ctx.fillStyle = gradient
        ctx.fill()
        if (w > 0) {
            ctx.lineWidth = w
            ctx.strokeStyle = outlineColor
            ctx.stroke()
        }
    }
}

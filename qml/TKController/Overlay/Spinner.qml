import QtQuick

// A turning arc over a faint circle.
Item {
    id: root

    property real radius: 20
    property bool circle: true
    property color color: "#ffffff"
    property real lineWidth: Math.max(2, radius / 7)
    property bool running: visible

    implicitWidth: radius * 2
    implicitHeight: radius * 2

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var r = Math.min(width, height) / 2 - root.lineWidth
            ctx.lineWidth = root.lineWidth
            ctx.lineCap = "round"
            if (root.circle) {
                ctx.strokeStyle = Qt.rgba(root.color.r, root.color.g, root.color.b, 0.25)
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
                ctx.stroke()
            }
            ctx.strokeStyle = root.color
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, Math.PI / 3)
            ctx.stroke()
        }
        RotationAnimator on rotation {
            from: 0; to: 360; duration: 1000
            loops: Animation.Infinite
            running: root.running
        }
    }
}

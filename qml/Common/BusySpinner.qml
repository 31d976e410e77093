import QtQuick

// A turning arc shown while something loads.
Item {
    id: root

    property real radius: 20
    property color color: "white"

    width: radius * 2
    height: radius * 2

    Canvas {
        anchors.fill: parent
        onPaint: {
            var c = getContext("2d")
            c.reset()
            c.lineWidth = 3
            c.lineCap = "round"
            c.strokeStyle = Qt.rgba(1, 1, 1, 0.25)
            c.beginPath()
            c.arc(width / 2, height / 2, root.radius - 2, 0, Math.PI * 2)
            c.stroke()
            c.strokeStyle = root.color
            c.beginPath()
            c.arc(width / 2, height / 2, root.radius - 2, 0, Math.PI * 0.6)
            c.stroke()
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: root.visible
        }
    }
}

import QtQuick

// A ring that fills clockwise from the top as `value` goes from 0 to 1.
Item {
    id: root

    property int size: 150
    property real lineWidth: 5
    property real value: 0
    property color primaryColor: "#29b6f6"
    property color secondaryColor: "#e0e0e0"
    property int animationDuration: 1000
    property real angle: value * 360

    width: size
    height: size

    Behavior on angle { NumberAnimation { duration: root.animationDuration } }
    onAngleChanged: canvas.requestPaint()
    onPrimaryColorChanged: canvas.requestPaint()
    onSecondaryColorChanged: canvas.requestPaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            var c = getContext("2d")
            c.reset()
            var centre = root.size / 2
            var r = root.size / 2 - root.lineWidth
            var start = Math.PI * 1.5
            c.lineCap = "round"
            c.lineWidth = root.lineWidth
            c.strokeStyle = root.secondaryColor
            c.beginPath()
            c.arc(centre, centre, r, start, start + Math.PI * 2, false)
            c.stroke()
            if (root.angle > 0) {
                c.strokeStyle = root.primaryColor
                c.beginPath()
                c.arc(centre, centre, r, start, start + root.angle * Math.PI / 180, false)
                c.stroke()
            }
        }
    }
}

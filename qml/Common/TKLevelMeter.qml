import QtQuick
import Common
import ruvaka.rqframework

// A level bar with a peak lamp, upright or lying (loud end at the right).
Item {
    id: root

    property alias deviceID: handler.deviceID
    property alias meterID: handler.meterID
    property alias expression: handler.expression
    property alias updateTimer: handler.updateTimer
    property bool backgroundColorLightness: false
    property bool landscape: false
    readonly property real level: handler.level
    readonly property bool peak: handler.peak

    readonly property color backgroundColor: backgroundColorLightness
        ? TKStyle.current.colors.meterBackground.lightColor
        : TKStyle.current.colors.meterBackground.darkColor

    implicitWidth: landscape ? 70 : 8
    implicitHeight: landscape ? 8 : 70

    function updateMeter() {
        handler.update()
    }

    RQMeterDataHandler {
        id: handler
    }

    // The lamp and the bar are separate canvases so that a peak change does not repaint
    // the bar.
    Rectangle {
        id: lampBox
        x: root.landscape ? root.width - 4 : 0
        width: root.landscape ? 4 : root.width
        height: root.landscape ? root.height : 4
        color: root.backgroundColor
        Canvas {
            id: lamp
            objectName: "peakLamp"
            anchors.fill: parent
            onPaint: {
                var c = getContext("2d")
                c.clearRect(0, 0, width, height)
                if (handler.peak) {
                    c.fillStyle = "#d05848"
                    c.fillRect(0, 0, width, height)
                }
            }
        }
    }

    Rectangle {
        id: barBox
        x: 0
        y: root.landscape ? 0 : 7
        width: root.landscape ? root.width - 7 : root.width
        height: root.landscape ? root.height : root.height - 7
        color: root.backgroundColor
        Canvas {
            id: bar
            objectName: "levelBar"
            anchors.fill: parent
            onPaint: {
                var c = getContext("2d")
                c.clearRect(0, 0, width, height)
                var l = Math.max(0, Math.min(1, handler.level))
                if (l <= 0)
                    return
                var g = root.landscape ? c.createLinearGradient(width, 0, 0, 0)
                                       : c.createLinearGradient(0, 0, 0, height)
                g.addColorStop(0.0, "#d05848")
                g.addColorStop(0.1, "#efeb5e")
                g.addColorStop(0.5, "#9cd546")
                g.addColorStop(1.0, "#71bf39")
                c.fillStyle = g
                if (root.landscape)
                    c.fillRect(0, 0, width * l, height)
                else
                    c.fillRect(0, height * (1 - l), width, height * l)
            }
        }
    }

    Connections {
        target: handler
        function onLevelChanged() { bar.requestPaint() }
        function onPeakChanged() { lamp.requestPaint() }
    }
    onLandscapeChanged: bar.requestPaint()
}

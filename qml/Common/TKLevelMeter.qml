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
    property alias level: handler.level
    property alias peak: handler.peak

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

    Rectangle {
        id: lampBox
        x: root.landscape ? root.width - 4 : 0
        width: root.landscape ? 4 : root.width
        height: root.landscape ? root.height : 4
        color: root.backgroundColor
        Rectangle {
            id: lamp
            objectName: "peakLamp"
            anchors.fill: parent
            color: "#d05848"
            visible: handler.peak
        }
    }

    // The whole gradient is laid out once over the bar; a level change only moves the edge
    // of the clip that shows the lit part of it.
    Rectangle {
        id: barBox
        x: 0
        y: root.landscape ? 0 : 7
        width: root.landscape ? root.width - 7 : root.width
        height: root.landscape ? root.height : root.height - 7
        color: root.backgroundColor
        readonly property real lit: Math.max(0, Math.min(1, handler.level))
        // The lit length in whole pixels: a level change smaller than a pixel moves nothing,
        // so the window is not redrawn for it.
        readonly property real litLength: Math.round((root.landscape ? width : height) * lit)

        Item {
            id: bar
            objectName: "levelBar"
            clip: true
            x: 0
            y: root.landscape ? 0 : barBox.height - height
            width: root.landscape ? barBox.litLength : barBox.width
            height: root.landscape ? barBox.height : barBox.litLength
            visible: barBox.litLength > 0

            Rectangle {
                x: 0
                y: root.landscape ? 0 : bar.height - barBox.height
                width: barBox.width
                height: barBox.height
                gradient: root.landscape ? across : upright
            }
        }

        // Loud at the top, or at the right.
        Gradient {
            id: upright
            orientation: Gradient.Vertical
            GradientStop { position: 0.0; color: "#d05848" }
            GradientStop { position: 0.1; color: "#efeb5e" }
            GradientStop { position: 0.5; color: "#9cd546" }
            GradientStop { position: 1.0; color: "#71bf39" }
        }
        Gradient {
            id: across
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "#71bf39" }
            GradientStop { position: 0.5; color: "#9cd546" }
            GradientStop { position: 0.9; color: "#efeb5e" }
            GradientStop { position: 1.0; color: "#d05848" }
        }
    }
}

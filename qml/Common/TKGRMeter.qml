import QtQuick
import Common
import ruvaka.rqframework

// A gain-reduction bar growing down from the top.
Item {
    id: root

    property alias deviceID: handler.deviceID
    property alias meterID: handler.meterID
    property alias expression: handler.expression
    property alias updateTimer: handler.updateTimer
    property bool backgroundColorLightness: false
    property bool landscape: false
    property alias level: handler.level

    implicitWidth: 8
    implicitHeight: 70

    function updateMeter() {
        handler.update()
    }

    RQMeterDataHandler {
        id: handler
    }

    Rectangle {
        anchors.fill: parent
        color: TKStyle.current.colors.meterBackground.lightColor
        Rectangle {
            id: bar
            objectName: "grBar"
            readonly property real lit: Math.max(0, Math.min(1, handler.level))
            width: parent.width
            // Whole pixels: a change smaller than a pixel moves nothing and redraws nothing.
            height: Math.round(parent.height * lit)
            visible: height > 0
            color: "#efb254"
        }
    }
}

import QtQuick
import Common
import ruvaka.rqframework

// A gain-reduction bar growing down from the top.
Rectangle {
    id: root

    property alias deviceID: reader.deviceID
    property alias meterID: reader.meterID
    property alias expression: reader.expression
    property alias updateTimer: reader.updateTimer
    property bool backgroundColorLightness: false
    property bool landscape: false
    property alias level: reader.level

    implicitWidth: 8
    implicitHeight: 70
    color: TKStyle.current.colors.meterBackground.lightColor

    function updateMeter() {
        reader.update()
    }

    // Hidden meters cost nothing but the tick's call.
    RQMeterReader {
        id: reader
        active: root.visible
    }

    Rectangle {
        id: bar
        objectName: "grBar"
        readonly property real lit: Math.max(0, Math.min(1, reader.level))
        width: parent.width
        // Whole pixels: a change smaller than a pixel moves nothing and redraws nothing.
        height: Math.round(parent.height * lit)
        visible: height > 0
        color: "#efb254"
    }
}

import QtQuick
import Common
import ruvaka.rqframework

// A level bar with a peak lamp, upright or lying (loud end at the right). One item with its
// own scene-graph nodes: the meters tick together 20 times a second and many are on screen.
TKMeterBar {
    id: root

    property alias deviceID: reader.deviceID
    property alias meterID: reader.meterID
    property alias expression: reader.expression
    property alias updateTimer: reader.updateTimer
    property bool backgroundColorLightness: false

    backgroundColor: backgroundColorLightness
        ? TKStyle.current.colors.meterBackground.lightColor
        : TKStyle.current.colors.meterBackground.darkColor
    level: reader.level
    peak: reader.peak

    implicitWidth: landscape ? 70 : 8
    implicitHeight: landscape ? 8 : 70

    function updateMeter() {
        reader.update()
    }

    // Hidden meters cost nothing but the tick's call.
    RQMeterReader {
        id: reader
        active: root.visible
    }
}

import QtQuick
import ruvaka.rqframework

// Carries one meter's level and peak flag, read on the ticks of `updateTimer` while the
// handler is visible and the meter is available.
Item {
    id: root

    property alias deviceID: reader.deviceID
    property alias meterID: reader.meterID
    property alias expression: reader.expression
    readonly property RQMeterDataAccessor meterDataAccessor: reader.accessor
    property alias updateTimer: reader.updateTimer
    property alias level: reader.level
    property alias peak: reader.peak

    function update() {
        reader.update()
    }

    // Hidden meters cost nothing but the tick's call.
    RQMeterReader {
        id: reader
        active: root.visible
    }
}

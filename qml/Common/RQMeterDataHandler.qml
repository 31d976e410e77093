import QtQuick
import ruvaka.rqframework

// Carries one meter's level and peak flag, read on the ticks of `updateTimer` while the
// handler is visible and the meter is available.
Item {
    id: root

    property string deviceID: ""
    property int meterID: RQMeterID.InvalidID
    property int expression: RQMeterDataAccessor.Normalized
    readonly property RQMeterDataAccessor meterDataAccessor: accessor
    property Timer updateTimer: null
    readonly property real level: d.level
    readonly property bool peak: d.peak

    function update() {
        if (!accessor.available)
            return
        var v = accessor.current(root.expression)
        d.level = v === undefined || v === null ? 0 : v
        d.peak = accessor.peak()
    }

    QtObject {
        id: d
        property real level: 0
        property bool peak: false
    }

    RQMeterDataAccessor {
        id: accessor
        deviceID: root.deviceID
        meterID: root.meterID
        onAvailableChanged: {
            if (!available) {
                d.level = 0
                d.peak = false
            }
        }
    }

    // Hidden or unavailable meters cost nothing: the tick is not even connected.
    Connections {
        target: root.updateTimer
        enabled: root.visible && accessor.available
        function onTriggered() { root.update() }
    }
}

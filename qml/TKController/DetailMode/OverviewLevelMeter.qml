import QtQuick
import Common
import ruvaka.rqframework
import TKController

// A level bar polled on the shared meter timer; horizontal fills from the left, vertical
// from the bottom.
Rectangle {
    id: root

    property int meterID: RQMeterID.InvalidID
    property bool vertical: false
    property bool lightBackground: false
    readonly property real level: meter.level

    color: lightBackground ? "#3a3e42" : "#1e2124"

    function update() { meter.update() }

    RQMeterDataHandler {
        id: meter
        deviceID: TK46ConnectionWatcher.currentDeviceID
        meterID: root.meterID
        expression: RQMeterDataAccessor.LinearNormalizedWithDecibel
        updateTimer: TimerPool.meterTimerDefault
        visible: root.visible
    }
    Rectangle {
        readonly property real l: Math.max(0, Math.min(1, meter.level))
        x: 0
        y: root.vertical ? root.height * (1 - l) : 0
        width: root.vertical ? root.width : root.width * l
        height: root.vertical ? root.height * l : root.height
        color: meter.peak ? "#f47a7c" : (l > 0.85 ? "#f1bc50" : "#46bc28")
    }
}

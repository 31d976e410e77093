import QtQuick
import Common
import ruvaka.rqframework
import TKController

// "IN" above "OUT", each a mono bar or a left/right pair of bars.
Item {
    id: root

    property bool stereoIn: false
    property bool stereoOut: false
    property bool lightBackground: false
    property int inLeftMeterID: RQMeterID.InvalidID
    property int inRightMeterID: RQMeterID.InvalidID
    property int outLeftMeterID: RQMeterID.InvalidID
    property int outRightMeterID: RQMeterID.InvalidID

    implicitWidth: 100
    implicitHeight: 17

    function updateMeter() {
        inL.updateMeter(); inR.updateMeter(); outL.updateMeter(); outR.updateMeter()
    }

    Text {
        id: outLabel
        text: "OUT"
        font.family: TKStyle.current.text.font.family
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -3
        color: "#c0c0c0"
        font.pixelSize: 8
    }
    Text {
        text: "IN"
        font.family: TKStyle.current.text.font.family
        anchors.right: outLabel.right
        anchors.top: parent.top
        anchors.topMargin: -3
        color: "#c0c0c0"
        font.pixelSize: 8
    }
    Item {
        id: bars
        x: outLabel.width + 4
        width: root.width - x
        height: root.height
        TKLevelMeter {
            id: inL
            objectName: "inLeftMeter"
            deviceID: TK46ConnectionWatcher.currentDeviceID
            meterID: root.inLeftMeterID
            updateTimer: TimerPool.meterTimerDefault
            expression: RQMeterDataAccessor.Normalized
            landscape: true
            backgroundColorLightness: root.lightBackground
            width: parent.width
            height: root.stereoIn ? 3 : 7
        }
        TKLevelMeter {
            id: inR
            objectName: "inRightMeter"
            deviceID: TK46ConnectionWatcher.currentDeviceID
            meterID: root.inRightMeterID
            updateTimer: TimerPool.meterTimerDefault
            expression: RQMeterDataAccessor.Normalized
            landscape: true
            backgroundColorLightness: root.lightBackground
            visible: root.stereoIn
            width: parent.width
            height: 3
            y: 4
        }
        TKLevelMeter {
            id: outL
            objectName: "outLeftMeter"
            deviceID: TK46ConnectionWatcher.currentDeviceID
            meterID: root.outLeftMeterID
            updateTimer: TimerPool.meterTimerDefault
            expression: RQMeterDataAccessor.Normalized
            landscape: true
            backgroundColorLightness: root.lightBackground
            width: parent.width
            height: root.stereoOut ? 3 : 7
            y: 10
        }
        TKLevelMeter {
            id: outR
            objectName: "outRightMeter"
            deviceID: TK46ConnectionWatcher.currentDeviceID
            meterID: root.outRightMeterID
            updateTimer: TimerPool.meterTimerDefault
            expression: RQMeterDataAccessor.Normalized
            landscape: true
            backgroundColorLightness: root.lightBackground
            visible: root.stereoOut
            width: parent.width
            height: 3
            y: 14
        }
    }
}

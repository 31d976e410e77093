import QtQuick
import Common
import ruvaka.rqframework
import TKController

// An upright meter pair of a detail view. The title hangs below the item, so that the bottoms
// of the bars line up with the controls beside it.
Item {
    id: root

    property string titleText: ""
    property int leftMeterID: RQMeterID.InvalidID
    property int rightMeterID: RQMeterID.InvalidID
    property bool stereo: true

    implicitWidth: 38
    implicitHeight: 200

    function updateMeter() {
        left.updateMeter()
        if (root.stereo)
            right.updateMeter()
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        height: parent.height
        spacing: root.width - 2 * 14
        TKLevelMeter {
            id: left
            objectName: "leftMeter"
            width: 14
            height: parent.height
            backgroundColorLightness: true
            deviceID: TK46ConnectionWatcher.currentDeviceID
            meterID: root.leftMeterID
            expression: RQMeterDataAccessor.Normalized
            updateTimer: TimerPool.meterTimerDefault
        }
        TKLevelMeter {
            id: right
            objectName: "rightMeter"
            width: 14
            height: parent.height
            visible: root.stereo
            backgroundColorLightness: true
            deviceID: TK46ConnectionWatcher.currentDeviceID
            meterID: root.stereo ? root.rightMeterID : RQMeterID.InvalidID
            expression: RQMeterDataAccessor.Normalized
            updateTimer: TimerPool.meterTimerDefault
        }
    }

    TKText {
        objectName: "meterTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.bottom
        anchors.topMargin: 6
        state: String(TKText.DetailModeDetailViewMeterTitle)
        text: root.titleText
    }
}

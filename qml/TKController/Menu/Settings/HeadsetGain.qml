import QtQuick
import QtQuick.Layouts
import ruvaka.rqframework
import TKController
import TKController.Menu

// The gain of a headset microphone on channel 1, in three steps.
MenuPage {
    TableRowSegmented {
        objectName: "headsetGainRow"
        Layout.fillWidth: true
        text: "HEADSET MIC Gain"
        // Index 0 is "High"; laid out right to left, so "Low" comes first.
        segmentedControl.model: ["High", "Mid", "Low"]
        // Narrower than the rows' usual control, so that the long label keeps whole beside it.
        segmentedControl.width: 204
        segmentedControl.layoutDirection: Qt.RightToLeft
        segmentedControl.deviceID: TK46ConnectionWatcher.currentDeviceID
        segmentedControl.paramID: RQParamID.MIC1_HEADSET_GAIN
    }
}

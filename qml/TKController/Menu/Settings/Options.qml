import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import ruvaka.rqframework
import TKController
import TKController.Menu

// The LED brightness of the mixer and how the program's knobs follow a drag.
MenuPage {
    id: root

    TableRowSegmented {
        objectName: "ledBrightnessRow"
        Layout.fillWidth: true
        text: "LED Brightness"
        segmentedControl.model: ["Low", "High"]
        segmentedControl.deviceID: TK46ConnectionWatcher.currentDeviceID
        segmentedControl.paramID: RQParamID.LED_BRIGHTNESS
    }
    TableRowSegmented {
        id: knobMode
        objectName: "knobModeRow"
        Layout.fillWidth: true
        text: "Knob Mode"
        segmentedControl.model: ["Circular", "Linear"]
        segmentedControl.currentIndex: TKApplication.dialInputMode === Dial.Circular ? 0
                                       : TKApplication.dialInputMode === Dial.Vertical ? 1 : -1
        Connections {
            target: knobMode.segmentedControl
            function onActivated(index) {
                TKApplication.dialInputMode = index === 0 ? Dial.Circular : Dial.Vertical
                knobMode.segmentedControl.currentIndex = Qt.binding(() =>
                    TKApplication.dialInputMode === Dial.Circular ? 0
                    : TKApplication.dialInputMode === Dial.Vertical ? 1 : -1)
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import ruvaka.rqframework
import Common
import TKController
import TKController.Menu
import TKController.DebugPanel

// What the foot switch does, and the settings of the chosen function.
MenuPage {
    id: root

    readonly property var groups: ["mute-master", "tap-tempo", "voice-effect", "output-dimmer"]
    readonly property string selectedGroup: {
        var i = footSwitch.current
        return i >= 0 && i < groups.length ? groups[i] : ""
    }
    readonly property alias debugPanel: debugPanel

    // The page's rows are spaced with the handlers in them.
    RQIndexParamHandler {
        id: footSwitch
        visible: true
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: RQParamID.FOOT_SW_SELECT
    }
    RQIndexParamHandler {
        id: pair
        visible: true
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: RQParamID.MIC1_PAIR
    }

    Repeater {
        model: ["INPUT MUTE", "TAP TEMPO", "VOICE EFFECT", "OUTPUT DIMMER"]
        TableRowCheckButton {
            required property string modelData
            required property int index
            objectName: "footSwitch." + index
            Layout.fillWidth: true
            text: modelData
            checked: footSwitch.current === index
            onClicked: {
                checked = Qt.binding(() => footSwitch.current === index)
                footSwitch.setCurrent(index)
            }
        }
    }

    ColumnLayout {
        objectName: "group.mute-master"
        visible: root.selectedGroup === "mute-master"
        Layout.fillWidth: true
        spacing: 2
        MenuGroupHeading { text: "MUTE Safe" }
        Repeater {
            model: [
                { text: "CH 1", param: RQParamID.MIC1_MUTE_SAFE, paired: false },
                { text: "CH 2", param: RQParamID.MIC2_MUTE_SAFE, paired: true },
                { text: "CH 3/4", param: RQParamID.STEREO12_MUTE_SAFE, paired: false },
                { text: "CH 5/6", param: RQParamID.STEREO34_MUTE_SAFE, paired: false },
                { text: "CH 7/8", param: RQParamID.STEREO56_MUTE_SAFE, paired: false },
                { text: "FX 1", param: RQParamID.ECHO1_MUTE_SAFE, paired: false },
                { text: "FX 2", param: RQParamID.ECHO2_MUTE_SAFE, paired: true }
            ]
            TableRowSwitch {
                required property var modelData
                objectName: "muteSafe." + modelData.text
                Layout.fillWidth: true
                text: modelData.text
                // The second channel follows the first while they are a stereo pair.
                enabled: !(modelData.paired && pair.current === 1)
                switchControl.deviceID: TK46ConnectionWatcher.currentDeviceID
                switchControl.paramID: modelData.param
            }
        }
    }

    ColumnLayout {
        objectName: "group.output-dimmer"
        visible: root.selectedGroup === "output-dimmer"
        Layout.fillWidth: true
        spacing: 2
        MenuGroupHeading { text: "DIMMER Level" }
        TableRowSlider {
            Layout.fillWidth: true
            titleText: "DIMMER Level"
            slider.deviceID: TK46ConnectionWatcher.currentDeviceID
            slider.paramID: RQParamID.DIMMER_LEVEL
        }
        MenuGroupHeading { text: "Target of DIMMER" }
        Repeater {
            model: [
                { text: "MIX OUT", param: RQParamID.MAINOUT_DIM_SELECT },
                { text: "MONITOR OUT", param: RQParamID.MONIOUT_DIM_SELECT },
                { text: "LINE 7/8 OUT", param: RQParamID.AUXOUT_DIM_SELECT }
            ]
            TableRowSwitch {
                required property var modelData
                Layout.fillWidth: true
                text: modelData.text
                switchControl.deviceID: TK46ConnectionWatcher.currentDeviceID
                switchControl.paramID: modelData.param
            }
        }
    }

    FloatingPanel {
        id: debugPanel
        objectName: "assignableFootSwitchPanel"
        title: "Assignable Foot Switch"
        width: 400
        initialX: 50
        initialY: 50
        visible: TKApplication.developerMode && TKApplication.developerControls.assignableFootSwitch
                 && root.visible
        body: ColumnLayout {
            spacing: 2
            Repeater {
                model: [
                    { text: "DIMMER_ONF", param: RQParamID.DIMMER_ONF },
                    { text: "MUTE_MASTER_ONF", param: RQParamID.MUTE_MASTER_ONF }
                ]
                TableRowSwitch {
                    required property var modelData
                    Layout.fillWidth: true
                    text: modelData.text
                    backgorundColor: "transparent"
                    switchControl.deviceID: TK46ConnectionWatcher.currentDeviceID
                    switchControl.paramID: modelData.param
                }
            }
        }
    }
}

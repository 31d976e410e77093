import QtQuick
import QtQuick.Layouts
import ruvaka.rqframework
import TKController
import TKController.Menu
import TKController.DebugPanel

// Which channels each monitor phone's mix-minus mix carries. A phone's own channel is always in.
MenuPage {
    id: root

    readonly property alias debugPanel: debugPanel

    Repeater {
        model: [
            { heading: "MONITOR PHONES 1 (MIX MINUS CH1)",
              rows: [{ text: "CH 1", param: RQParamID.MIX_MINUS1_MIC1_ONF, fixed: true },
                     { text: "CH 2", param: RQParamID.MIX_MINUS1_MIC2_ONF, fixed: false },
                     { text: "CH 3/4", param: RQParamID.MIX_MINUS1_STEREO12_ONF, fixed: false },
                     { text: "CH 5/6", param: RQParamID.MIX_MINUS1_STEREO34_ONF, fixed: false },
                     { text: "CH 7/8", param: RQParamID.MIX_MINUS1_STEREO56_ONF, fixed: false }] },
            { heading: "MONITOR PHONES 2 (MIX MINUS CH2)",
              rows: [{ text: "CH 1", param: RQParamID.MIX_MINUS2_MIC1_ONF, fixed: false },
                     { text: "CH 2", param: RQParamID.MIX_MINUS2_MIC2_ONF, fixed: true },
                     { text: "CH 3/4", param: RQParamID.MIX_MINUS2_STEREO12_ONF, fixed: false },
                     { text: "CH 5/6", param: RQParamID.MIX_MINUS2_STEREO34_ONF, fixed: false },
                     { text: "CH 7/8", param: RQParamID.MIX_MINUS2_STEREO56_ONF, fixed: false }] }
        ]
        ColumnLayout {
            required property var modelData
            required property int index
            Layout.fillWidth: true
            spacing: 2
            MenuGroupHeading {
                Layout.topMargin: index === 0 ? 0 : 13
                text: modelData.heading
            }
            Repeater {
                model: modelData.rows
                TableRowSwitch {
                    required property var modelData
                    objectName: "mixMinus." + modelData.param
                    Layout.fillWidth: true
                    text: modelData.text
                    enabled: !modelData.fixed
                    switchControl.deviceID: TK46ConnectionWatcher.currentDeviceID
                    switchControl.paramID: modelData.param
                }
            }
        }
    }

    FloatingPanel {
        id: debugPanel
        objectName: "mixMinusPanel"
        title: "Mix Minus"
        width: 400
        initialX: 50
        initialY: 50
        visible: TKApplication.developerMode && TKApplication.developerControls.mixMinus && root.visible
        body: ColumnLayout {
            spacing: 2
            Repeater {
                model: [
                    { text: "MIX_MINUS1_ONF", param: RQParamID.MIX_MINUS1_ONF },
                    { text: "MIX_MINUS2_ONF", param: RQParamID.MIX_MINUS2_ONF },
                    { text: "MIX_MINUS1_MIC1_ONF", param: RQParamID.MIX_MINUS1_MIC1_ONF },
                    { text: "MIX_MINUS2_MIC2_ONF", param: RQParamID.MIX_MINUS2_MIC2_ONF }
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

import QtQuick
import QtQuick.Layouts
import Common
import ruvaka.rqframework
import TKController
import TKController.Graph
import TKController.DebugPanel
import TKController.DetailMode.DetailView

// The reverb every pad can send to: its switch and presets, its graph and output meters, and
// its six controls.
Item {
    id: root

    readonly property string deviceID: TK46ConnectionWatcher.currentDeviceID
    readonly property alias header: header

    FXHeader {
        id: header
        objectName: "fxHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
    }

    Text {
        id: title
        anchors.top: header.bottom
        anchors.topMargin: 8
        text: "Reverb"
        color: "#ffffff"
        font.family: TKStyle.current.text.font.family
        font.pixelSize: 16
    }

    Item {
        id: graphArea
        anchors.top: title.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        height: 150

        ReverbGraph {
            objectName: "reverbGraph"
            anchors.left: parent.left
            anchors.right: outMeter.left
            anchors.rightMargin: 16
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 1
            color: "transparent"
            type: ReverbGraph.Type.SoundPad
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: outMeter.left
            anchors.rightMargin: 16
            anchors.bottom: parent.bottom
            height: 1
            color: "#a0a0a0"
        }
        DetailViewLevelMeter {
            id: outMeter
            objectName: "outMeter"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            titleText: "OUT"
            leftMeterID: RQMeterID.SoundPad_Rev_Out_L
            rightMeterID: RQMeterID.SoundPad_Rev_Out_R
        }
    }

    GridLayout {
        anchors.top: graphArea.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        width: Math.min(parent.width, 340)
        columns: 1
        rowSpacing: 12
        Repeater {
            model: [
                { title: "REVERB TIME", param: RQParamID.SNDPD_REV_TIME },
                { title: "INITIAL DELAY", param: RQParamID.SNDPD_REV_INIT_DLY },
                { title: "HIGH DAMP", param: RQParamID.SNDPD_REV_H_RATIO },
                { title: "DIFFUSION", param: RQParamID.SNDPD_REV_DIFFUSION },
                { title: "HPF", param: RQParamID.SNDPD_REV_HPF },
                { title: "LPF", param: RQParamID.SNDPD_REV_LPF },
            ]
            DetailParameterControl {
                required property var modelData
                Layout.fillWidth: true
                titleText: modelData.title
                paramID: modelData.param
            }
        }
    }

    // Developer mode: the reverb's level, type and density, which the screen does not show.
    FloatingPanel {
        objectName: "soundPadFXPanel"
        title: "Sound Pad FX"
        width: 400
        initialX: 50
        initialY: 50
        visible: TKApplication.developerMode && TKApplication.developerControls.soundPadFX && root.visible
        body: ColumnLayout {
            spacing: 12
            DetailParameterControl {
                Layout.fillWidth: true
                titleText: "REV_LEVEL"
                paramID: RQParamID.SNDPD_REV_LEVEL
            }
            RowLayout {
                spacing: 12
                Text {
                    text: "REV_TYPE"
                    color: "#ffffff"
                    font: TKStyle.current.text.font
                }
                TKDropdownList {
                    Layout.fillWidth: true
                    deviceID: root.deviceID
                    paramID: RQParamID.SNDPD_REV_TYPE
                    model: ["Hall", "Room", "Plate", "LargeStage", "SmallStage"]
                }
            }
            DetailParameterControl {
                Layout.fillWidth: true
                titleText: "REV_DENSITY"
                paramID: RQParamID.SNDPD_REV_DENSITY
            }
        }
    }
}

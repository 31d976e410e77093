import QtQuick
import QtQuick.Layouts
import Common
import ruvaka.rqframework
import TKController

// The effect send of one microphone channel.
Item {
    id: root

    property int channel: 1
    readonly property bool paired: pairHandler.current !== 0

    signal fxOpenButtonClicked()

    function updateMeter() { header.updateMeter() }

    implicitWidth: 340
    implicitHeight: column.implicitHeight
    enabled: channel === 1 || !paired

    RQIndexParamHandler {
        id: pairHandler
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: RQParamID.MIC1_PAIR
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0
        DetailOverviewItemHeader {
            id: header
            Layout.fillWidth: true
            backgroundColor: "#0f0f0f"
            meterBackgroundLightness: true
            widthToStartStretching: 340
            titleText: root.channel === 1 ? "FX1" : "FX2"
            stereoOut: true
            inLeftMeterID: root.channel === 1 ? RQMeterID.Fx1Send : RQMeterID.Fx2Send
            outLeftMeterID: root.channel === 1 ? RQMeterID.Input_FX1_OUT_L : RQMeterID.Input_FX2_OUT_L
            outRightMeterID: root.channel === 1 ? RQMeterID.Input_FX1_OUT_R : RQMeterID.Input_FX2_OUT_R
            PresetDropdownList {
                x: 60
                width: 110
                anchors.verticalCenter: parent.verticalCenter
                backgroundColor: "transparent"
                popup.width: 250
                categoryMask: root.channel === 1 ? PresetCategoryMask.FX1 : PresetCategoryMask.FX2
                enabled: !root.paired && count > 0
            }
        }
        TileArea {
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            enabled: true
            Row {
                x: 16
                height: parent.height
                spacing: 10
                DetailOverviewParamLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "FX SEND"
                }
                TKSwitch {
                    objectName: "fxSendSwitch"
                    anchors.verticalCenter: parent.verticalCenter
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: root.channel === 1 ? RQParamID.MIC1_ECHO_ONF : RQParamID.MIC2_ECHO_ONF
                }
            }
            DetailViewOpenButton {
                anchors.top: parent.top
                anchors.right: parent.right
                onClicked: root.fxOpenButtonClicked()
            }
        }
        TileArea {
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            roundBottom: true
            TKSliderWithToolTip {
                objectName: "fxSendSlider"
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                deviceID: TK46ConnectionWatcher.currentDeviceID
                paramID: root.channel === 1 ? RQParamID.MIC1_ECHO_LEVEL : RQParamID.MIC2_ECHO_LEVEL
                Component.onCompleted: toolTip.width = 95
            }
        }
    }

    TileArea {
        objectName: "disabledCover"
        anchors.fill: parent
        color: "transparent"
        roundTop: true
        roundBottom: true
        visible: !root.enabled
        enabled: false
    }
}

import QtQuick
import QtQuick.Layouts
import Common
import ruvaka.rqframework
import TKController

// The streaming output with its maximizer.
Item {
    id: root

    signal maximizerOpenButtonClicked()

    function updateMeter() {
        header.updateMeter()
        preL.updateMeter(); preR.updateMeter(); postL.updateMeter(); postR.updateMeter()
        grLow.updateMeter(); grMid.updateMeter(); grHigh.updateMeter()
    }

    implicitWidth: 245
    implicitHeight: 265

    component Group: Item {
        property alias label: groupLabel.text
        default property alias body: groupBody.data
        width: groupBody.childrenRect.width
        height: parent.height
        Item { id: groupBody; width: childrenRect.width; height: parent.height - 22 }
        TKText {
            id: groupLabel
            state: String(TKText.DetailModeMaximizerMeterTitle)
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
        }
    }

    DetailOverviewItemHeader {
        id: header
        width: parent.width
        height: 36
        widthToStartStretching: 245
        titleText: "STREAMING"
        stereoIn: true
        stereoOut: true
        inLeftMeterID: RQMeterID.PreMaximizer_L
        inRightMeterID: RQMeterID.PreMaximizer_R
        outLeftMeterID: RQMeterID.PostMaximizer_L
        outRightMeterID: RQMeterID.PostMaximizer_R
    }
    TileArea {
        id: content
        y: 36
        width: parent.width
        height: parent.height - 36
        roundBottom: true

        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                TKText {
                    id: maximizerLabel
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    state: String(TKText.DetailModeOverviewItemParameterHeader)
                    text: "MAXIMIZER"
                }
                TKSwitch {
                    x: Math.max(98, maximizerLabel.x + maximizerLabel.width + 10)
                    anchors.verticalCenter: parent.verticalCenter
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: RQParamID.MBC_ONF
                }
            }
            Item {
                id: meterArea
                Layout.fillWidth: true
                Layout.fillHeight: true
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 4
                    height: parent.height - 4
                    spacing: 16 + Math.max(0, root.width - 245) / 3

                    Group {
                        label: "IN"
                        Row {
                            height: parent.height
                            spacing: 6
                            Row {
                                spacing: 4
                                height: parent.height
                                TKLevelMeter { id: preL; objectName: "streamingInLeftMeter"; deviceID: TK46ConnectionWatcher.currentDeviceID; meterID: RQMeterID.PreMaximizer_L; updateTimer: TimerPool.meterTimerDefault; expression: RQMeterDataAccessor.Normalized; backgroundColorLightness: true; width: 7; height: parent.height }
                                TKLevelMeter { id: preR; objectName: "streamingInRightMeter"; deviceID: TK46ConnectionWatcher.currentDeviceID; meterID: RQMeterID.PreMaximizer_R; updateTimer: TimerPool.meterTimerDefault; expression: RQMeterDataAccessor.Normalized; backgroundColorLightness: true; width: 7; height: parent.height }
                            }
                            MeterScale { objectName: "streamingInScale"; overText: true; height: parent.height }
                        }
                    }
                    Group {
                        label: "GR"
                        Row {
                            height: parent.height
                            spacing: 7
                            TKGRMeter { id: grLow; objectName: "maximizerGRLowMeter"; deviceID: TK46ConnectionWatcher.currentDeviceID; meterID: RQMeterID.MaximizerGR_Low; updateTimer: TimerPool.meterTimerDefault; expression: RQMeterDataAccessor.Normalized; width: 7; height: parent.height }
                            MeterScale { height: parent.height; textHorizontalAlignment: Text.AlignHCenter }
                            TKGRMeter { id: grMid; objectName: "maximizerGRMidMeter"; deviceID: TK46ConnectionWatcher.currentDeviceID; meterID: RQMeterID.MaximizerGR_Mid; updateTimer: TimerPool.meterTimerDefault; expression: RQMeterDataAccessor.Normalized; width: 7; height: parent.height }
                            MeterScale { height: parent.height; textHorizontalAlignment: Text.AlignHCenter }
                            TKGRMeter { id: grHigh; objectName: "maximizerGRHighMeter"; deviceID: TK46ConnectionWatcher.currentDeviceID; meterID: RQMeterID.MaximizerGR_High; updateTimer: TimerPool.meterTimerDefault; expression: RQMeterDataAccessor.Normalized; width: 7; height: parent.height }
                        }
                    }
                    Group {
                        label: "OUT"
                        Row {
                            height: parent.height
                            spacing: 6
                            MeterScale { overText: true; height: parent.height; textHorizontalAlignment: Text.AlignRight }
                            Row {
                                spacing: 4
                                height: parent.height
                                TKLevelMeter { id: postL; objectName: "streamingOutLeftMeter"; deviceID: TK46ConnectionWatcher.currentDeviceID; meterID: RQMeterID.PostMaximizer_L; updateTimer: TimerPool.meterTimerDefault; expression: RQMeterDataAccessor.Normalized; backgroundColorLightness: true; width: 7; height: parent.height }
                                TKLevelMeter { id: postR; objectName: "streamingOutRightMeter"; deviceID: TK46ConnectionWatcher.currentDeviceID; meterID: RQMeterID.PostMaximizer_R; updateTimer: TimerPool.meterTimerDefault; expression: RQMeterDataAccessor.Normalized; backgroundColorLightness: true; width: 7; height: parent.height }
                            }
                        }
                    }
                }
            }
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: parent.width * 0.9
                Layout.preferredHeight: 1
                color: "#202020"
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                RQIndexParamHandler {
                    id: oneKnob
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: RQParamID.MBC_1KNOB_ONF
                }
                TK1KnobButton {
                    id: oneKnobButton
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: RQParamID.MBC_1KNOB_ONF
                }
                TKSlider {
                    objectName: "oneKnobSlider"
                    visible: oneKnob.current !== 0
                    anchors.left: oneKnobButton.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: RQParamID.MBC_1KNOB_LEVEL
                }
            }
        }
        DetailViewOpenButton {
            anchors.top: parent.top
            anchors.right: parent.right
            onClicked: root.maximizerOpenButtonClicked()
        }
    }
}

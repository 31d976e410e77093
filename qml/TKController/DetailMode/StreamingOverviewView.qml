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
        preL.update(); preR.update(); postL.update(); postR.update()
        grLow.update(); grMid.update(); grHigh.update()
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
                OverviewSwitch {
                    x: Math.max(98, maximizerLabel.x + maximizerLabel.width + 10)
                    anchors.verticalCenter: parent.verticalCenter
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
                                OverviewLevelMeter { id: preL; meterID: RQMeterID.PreMaximizer_L; vertical: true; lightBackground: true; width: 7; height: parent.height }
                                OverviewLevelMeter { id: preR; meterID: RQMeterID.PreMaximizer_R; vertical: true; lightBackground: true; width: 7; height: parent.height }
                            }
                            MeterScale { overText: true; height: parent.height }
                        }
                    }
                    Group {
                        label: "GR"
                        Row {
                            height: parent.height
                            spacing: 7
                            OverviewLevelMeter { id: grLow; meterID: RQMeterID.MaximizerGR_Low; vertical: true; width: 7; height: parent.height }
                            MeterScale { height: parent.height; textHorizontalAlignment: Text.AlignHCenter }
                            OverviewLevelMeter { id: grMid; meterID: RQMeterID.MaximizerGR_Mid; vertical: true; width: 7; height: parent.height }
                            MeterScale { height: parent.height; textHorizontalAlignment: Text.AlignHCenter }
                            OverviewLevelMeter { id: grHigh; meterID: RQMeterID.MaximizerGR_High; vertical: true; width: 7; height: parent.height }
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
                                OverviewLevelMeter { id: postL; meterID: RQMeterID.PostMaximizer_L; vertical: true; lightBackground: true; width: 7; height: parent.height }
                                OverviewLevelMeter { id: postR; meterID: RQMeterID.PostMaximizer_R; vertical: true; lightBackground: true; width: 7; height: parent.height }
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
                OverviewToggleButton {
                    id: oneKnobButton
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: "1-KNOB"
                    paramID: RQParamID.MBC_1KNOB_ONF
                }
                OverviewSlider {
                    objectName: "oneKnobSlider"
                    visible: oneKnob.current !== 0
                    anchors.left: oneKnobButton.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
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

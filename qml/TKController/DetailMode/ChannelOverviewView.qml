import QtQuick
import QtQuick.Layouts
import Common
import ruvaka.rqframework
import TKController
import TKController.Icon
import TKController.Graph
import "DetailLogic.js" as DetailLogic

// One microphone channel at a glance: gate, compressor, EQ, voice changer or amp simulator,
// and pan.
Rectangle {
    id: root

    property int channel: 1
    readonly property bool paired: pairHandler.current !== 0
    readonly property bool areasEnabled: channel === 1 || !paired
    readonly property string gateState: d.gateState
    readonly property var ids: channel === 1 ? d.ch1 : d.ch2

    signal gateOpenButtonClicked()
    signal compOpenButtonClicked()
    signal eqOpenButtonClicked()
    signal voiceChangerOpenButtonClicked()
    signal ampOpenButtonClicked()

    function updateMeter() {
        header.updateMeter()
        grMeter.updateMeter()
    }

    implicitWidth: 340
    implicitHeight: 560
    color: "#292d30"
    radius: 12

    QtObject {
        id: d
        property string gateState: "off"
        readonly property var ch1: ({
            compEq: RQParamID.MIC1_COMP_EQ_ONF, gate: RQParamID.MIC1_GATE_ONF,
            threshold: RQParamID.MIC1_GATE_THRESHOLD, range: RQParamID.MIC1_GATE_RANGE,
            comp: RQParamID.MIC1_COMP_ONF, compType: RQParamID.MIC1_COMP_TYPE,
            eq: RQParamID.MIC1_EQ_ONF, hpf: RQParamID.MIC1_HPF_ONF, pan: RQParamID.MIC1_PAN,
            input: RQMeterID.Input_Ch1, gr: RQMeterID.Input_Ch1_GR,
            gateGr: RQMeterID.Input_Ch1_Gate_GR, post: RQMeterID.Input_Ch1_Post_Fader })
        readonly property var ch2: ({
            compEq: RQParamID.MIC2_COMP_EQ_ONF, gate: RQParamID.MIC2_GATE_ONF,
            threshold: RQParamID.MIC2_GATE_THRESHOLD, range: RQParamID.MIC2_GATE_RANGE,
            comp: RQParamID.MIC2_COMP_ONF, compType: RQParamID.MIC2_COMP_TYPE,
            eq: RQParamID.MIC2_EQ_ONF, hpf: RQParamID.MIC2_HPF_ONF, pan: RQParamID.MIC2_PAN,
            input: RQMeterID.Input_Ch2, gr: RQMeterID.Input_Ch2_GR,
            gateGr: RQMeterID.Input_Ch2_Gate_GR, post: RQMeterID.Input_Ch2_Post_Fader })

        function updateGate() {
            gateState = DetailLogic.gateState(TK46ConnectionWatcher.online, compEqSwitch.checked,
                                              gateButton.checked, gateMeter.raw,
                                              rangeHandler.maximum, rangeHandler.current)
        }
    }

    RQIndexParamHandler {
        id: pairHandler
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: RQParamID.MIC1_PAIR
    }
    RQIndexParamHandler {
        id: rangeHandler
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: root.ids.range
        onCurrentChanged: d.updateGate()
        onMaximumChanged: d.updateGate()
    }
    RQMeterDataHandler {
        id: gateMeter
        objectName: "gateLampMeter"
        readonly property int raw: Math.round(level)
        deviceID: TK46ConnectionWatcher.currentDeviceID
        meterID: root.ids.gateGr
        expression: RQMeterDataAccessor.RawData
        updateTimer: TimerPool.meterTimerDefault
        visible: root.visible
        onRawChanged: d.updateGate()
    }
    Connections {
        target: TK46ConnectionWatcher
        function onOnlineChanged() { d.updateGate() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 3

        DetailOverviewItemHeader {
            id: header
            Layout.fillWidth: true
            titleText: root.channel === 1 ? "CH1" : "CH2"
            widthToStartStretching: 340
            inLeftMeterID: root.ids.input
            outLeftMeterID: root.ids.post
            PresetDropdownList {
                x: 60
                width: 110
                anchors.verticalCenter: parent.verticalCenter
                backgroundColor: "transparent"
                popup.width: 250
                categoryMask: root.channel === 1
                              ? PresetCategoryMask.CH1Voice | PresetCategoryMask.CH1VoiceVT | PresetCategoryMask.CH1MI
                              : PresetCategoryMask.CH2Voice | PresetCategoryMask.CH2MI | PresetCategoryMask.CH2MIAmp
                enabled: !root.paired && count > 0
            }
        }

        TileArea {
            objectName: "gateArea"
            Layout.fillWidth: true
            Layout.preferredHeight: 62
            enabled: root.areasEnabled
            Item {
                id: gateRow
                x: 16
                width: parent.width - 16 - 44
                height: 34
                DetailOverviewParamLabel {
                    id: compEqLabel
                    anchors.verticalCenter: parent.verticalCenter
                    text: "COMP/EQ"
                }
                TKSwitch {
                    id: compEqSwitch
                    objectName: "compEqSwitch"
                    anchors.left: compEqLabel.right
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: root.ids.compEq
                    onCheckedChanged: d.updateGate()
                }
                TKParamToggleButton {
                    id: gateButton
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "GATE"
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: root.ids.gate
                    onCheckedChanged: d.updateGate()
                }
            }
            Row {
                x: 16
                anchors.top: gateRow.bottom
                anchors.topMargin: 6
                spacing: 6
                Text {
                    text: "THRESHOLD"
                    font: TKControllerStyle.current.detailOverview.voiceChangerParamNormalTitle.font
                    color: TKControllerStyle.current.detailOverview.voiceChangerParamNormalTitle.color
                    anchors.verticalCenter: parent.verticalCenter
                }
                ParamText {
                    width: 45
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: root.ids.threshold
                    font: TKControllerStyle.current.detailOverview.voiceChangerParamHighlightTitle.font
                    color: TKControllerStyle.current.detailOverview.voiceChangerParamHighlightTitle.color
                    anchors.verticalCenter: parent.verticalCenter
                }
                Row {
                    objectName: "gateLamps"
                    spacing: 5
                    anchors.verticalCenter: parent.verticalCenter
                    Repeater {
                        model: [ { lit: "inactive", on: "#f47a7c" },
                                 { lit: "engaging", on: "#f1bc50" },
                                 { lit: "active", on: "#46bc28" } ]
                        Rectangle {
                            width: 8; height: 8; radius: 4
                            color: root.gateState === modelData.lit ? modelData.on : "#c0c0c0"
                        }
                    }
                }
            }
            DetailViewOpenButton {
                anchors.top: parent.top
                anchors.right: parent.right
                onClicked: root.gateOpenButtonClicked()
            }
        }

        TileArea {
            objectName: "compArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            enabled: root.areasEnabled
            Item {
                id: compRow
                x: 44
                width: parent.width - 88
                height: 40
                TKParamToggleButton {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "COMP"
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: root.ids.comp
                }
            }
            RQIndexParamHandler {
                id: compTypeHandler
                deviceID: TK46ConnectionWatcher.currentDeviceID
                paramID: root.ids.compType
            }
            // Type 0 is the compressor; 1 and 2 the hard and soft compander. A type the
            // compander does not know keeps it on its last valid curve.
            Item {
                id: compGraphArea
                objectName: "compGraphArea"
                x: 44
                anchors.top: compRow.bottom
                anchors.topMargin: 6
                anchors.bottom: parent.bottom
                // The grid writes its input-level labels below the plot: keep them inside the area.
                anchors.bottomMargin: 10 + 18
                width: parent.width - 88
                ChannelCompGraph {
                    objectName: "compGraph"
                    anchors.fill: parent
                    visible: compTypeHandler.current === 0
                    channel: root.channel
                    gridVisible: true
                    indexVisible: true
                    bandVisible: true
                }
                ChannelCompanderGraph {
                    objectName: "companderGraph"
                    anchors.fill: parent
                    visible: compTypeHandler.current !== 0
                    channel: root.channel
                    type: compTypeHandler.current === 1 ? "companderH"
                          : compTypeHandler.current === 2 ? "companderS" : ""
                    gridVisible: true
                    bandVisible: true
                    wheel: true
                }
            }
            TKGRMeter {
                id: grMeter
                objectName: "compGRMeter"
                deviceID: TK46ConnectionWatcher.currentDeviceID
                meterID: root.ids.gr
                expression: RQMeterDataAccessor.LinearNormalizedWithDecibel
                updateTimer: TimerPool.meterTimerDefault
                anchors.left: compGraphArea.right
                anchors.leftMargin: 20
                width: 7
                y: compGraphArea.y + compGraphArea.height / 5
                height: compGraphArea.height * 3 / 5
            }
            TKText {
                state: String(TKText.MeterTitle)
                text: "GR"
                anchors.horizontalCenter: grMeter.horizontalCenter
                anchors.bottom: grMeter.top
                anchors.bottomMargin: 4
            }
            DetailViewOpenButton {
                anchors.top: parent.top
                anchors.right: parent.right
                onClicked: root.compOpenButtonClicked()
            }
        }

        TileArea {
            id: eqArea
            objectName: "eqArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            enabled: root.areasEnabled
            Item {
                id: eqRow
                x: 44
                width: parent.width - 88
                height: 40
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    TKParamToggleButton { text: "HPF"; deviceID: TK46ConnectionWatcher.currentDeviceID; paramID: root.ids.hpf }
                    TKParamToggleButton { text: "EQ"; deviceID: TK46ConnectionWatcher.currentDeviceID; paramID: root.ids.eq }
                }
            }
            ChannelEQGraph {
                objectName: "eqGraph"
                x: 44
                anchors.top: eqRow.bottom
                anchors.topMargin: 6
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 10
                width: parent.width - 88
                channel: root.channel
                gridVisible: true
                indexVisible: true
                bandVisible: true
            }
            DetailViewOpenButton {
                anchors.top: parent.top
                anchors.right: parent.right
                onClicked: root.eqOpenButtonClicked()
            }
        }

        TileArea {
            objectName: root.channel === 1 ? "voiceChangerArea" : "ampArea"
            Layout.fillWidth: true
            Layout.preferredHeight: 84
            enabled: !root.paired
            Row {
                x: 16
                height: 34
                spacing: 10
                DetailOverviewParamLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.channel === 1 ? "VOICE CHANGER" : "AMP SIM"
                }
                TKSwitch {
                    anchors.verticalCenter: parent.verticalCenter
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: root.channel === 1 ? RQParamID.MIC1_VT_ONF : RQParamID.GAS_ONF
                }
            }
            Column {
                visible: root.channel === 1
                x: 16
                y: 38
                spacing: 4
                Repeater {
                    model: [ { title: "PITCH", param: RQParamID.MIC1_VT_VH_TRANS },
                             { title: "FORMANT", param: RQParamID.MIC1_VT_VH_FORMANT } ]
                    Row {
                        spacing: 6
                        Text {
                            width: 55
                            text: modelData.title
                            font: TKControllerStyle.current.detailOverview.voiceChangerParamNormalTitle.font
                            color: TKControllerStyle.current.detailOverview.voiceChangerParamNormalTitle.color
                        }
                        Item {
                            width: 120
                            height: 16
                            RQIndexParamHandler {
                                id: vt
                                deviceID: TK46ConnectionWatcher.currentDeviceID
                                paramID: modelData.param
                            }
                            Rectangle {
                                width: parent.width; height: 2
                                anchors.verticalCenter: parent.verticalCenter
                                color: "#404040"
                            }
                            Rectangle {
                                width: 8; height: 8; radius: 4
                                anchors.verticalCenter: parent.verticalCenter
                                color: "#ffffff"
                                x: vt.maximum > 0 ? vt.current / vt.maximum * (parent.width - 8) : 0
                            }
                        }
                        ParamText {
                            width: 27
                            deviceID: TK46ConnectionWatcher.currentDeviceID
                            paramID: modelData.param
                            font: TKControllerStyle.current.detailOverview.voiceChangerParamHighlightTitle.font
                            color: TKControllerStyle.current.detailOverview.voiceChangerParamHighlightTitle.color
                        }
                    }
                }
            }
            DeformedAMP {
                visible: root.channel === 2
                width: 280
                height: 40
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                backgroundColor: "#0f0f0f"
                border.width: 1
                border.color: "#707274"
                dialInputMode: TKApplication.dialInputMode
            }
            // The two voice rows joined by a bracket, and the effect in use.
            Canvas {
                id: bracket
                visible: root.channel === 1
                x: 16 + 55 + 6 + 120 + 6 + 27 + 4
                y: 38 + 2
                width: 20
                height: 22
                onPaint: {
                    var ctx = getContext("2d")
                    ctx.reset()
                    ctx.strokeStyle = "#404040"
                    ctx.lineWidth = 2
                    ctx.beginPath()
                    ctx.moveTo(1, 1)
                    ctx.quadraticCurveTo(8, 1, 8, 6)
                    ctx.lineTo(8, 8)
                    ctx.quadraticCurveTo(8, 11, 14, 11)
                    ctx.quadraticCurveTo(8, 11, 8, 14)
                    ctx.lineTo(8, 16)
                    ctx.quadraticCurveTo(8, 21, 1, 21)
                    ctx.stroke()
                }
                onAvailableChanged: requestPaint()
            }
            Text {
                visible: root.channel === 1
                anchors.left: bracket.right
                anchors.leftMargin: 2
                anchors.verticalCenter: bracket.verticalCenter
                width: 100
                elide: Text.ElideRight
                font: TKControllerStyle.current.detailOverview.voiceChangerParamHighlightTitle.font
                color: TKControllerStyle.current.detailOverview.voiceChangerParamHighlightTitle.color
                text: DetailLogic.voiceEffectText(effectOn.current, effectType.current)
                RQIndexParamHandler {
                    id: effectOn
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: RQParamID.MIC1_VT_EFF_ONF
                }
                RQIndexParamHandler {
                    id: effectType
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: RQParamID.MIC1_VT_EFF_TYPE
                }
            }
            DetailViewOpenButton {
                anchors.top: parent.top
                anchors.right: parent.right
                onClicked: root.channel === 1 ? root.voiceChangerOpenButtonClicked()
                                              : root.ampOpenButtonClicked()
            }
        }

        TileArea {
            objectName: "panArea"
            Layout.fillWidth: true
            Layout.preferredHeight: 35
            roundBottom: true
            enabled: !root.paired
            TKPanSliderWithToolTip {
                objectName: "panSlider"
                x: 34
                width: parent.width - 68
                anchors.verticalCenter: parent.verticalCenter
                deviceID: TK46ConnectionWatcher.currentDeviceID
                paramID: root.ids.pan
                // The balloon exists only once the slider is complete.
                Component.onCompleted: toolTip.width = 50
            }
        }
    }

    IconSVG {
        visible: root.channel === 2 && root.paired
        source: "qrc:/TKController/stereo_pair.svg"
        color: "#ffffff"
        size: 32
        x: -32 - width / 2
        y: eqArea.y + eqArea.height / 2 - height / 2
    }
}

import QtQuick
import QtQuick.Layouts
import Common
import ruvaka.rqframework
import TKController
import TKController.Graph
import TKController.DetailMode
import TKController.DebugPanel

// The three-band maximizer on the streaming output. The multiband graph or one band's
// compressor is selected and edited below; one-knob mode hands everything to a single level
// and locks the rest.
Item {
    id: root
    objectName: "streamingPage"

    // "multiband", "lowComp", "midComp" or "highComp".
    property string selected: "multiband"
    readonly property bool oneKnob: oneKnobButton.checked
    readonly property string deviceID: TK46ConnectionWatcher.currentDeviceID
    readonly property alias multibandGraph: multiband
    readonly property var bands: ({
        lowComp: { name: "LOW", bypass: RQParamID.MBC_LOW_BYPASS, threshold: RQParamID.MBC_LOW_THRESHOLD,
                   attack: RQParamID.MBC_LOW_ATTACK, ratio: RQParamID.MBC_LOW_RATIO, gain: RQParamID.MBC_LOW_GAIN },
        midComp: { name: "MID", bypass: RQParamID.MBC_MID_BYPASS, threshold: RQParamID.MBC_MID_THRESHOLD,
                   attack: RQParamID.MBC_MID_ATTACK, ratio: RQParamID.MBC_MID_RATIO, gain: RQParamID.MBC_MID_GAIN },
        highComp: { name: "HIGH", bypass: RQParamID.MBC_HIGH_BYPASS, threshold: RQParamID.MBC_HIGH_THRESHOLD,
                    attack: RQParamID.MBC_HIGH_ATTACK, ratio: RQParamID.MBC_HIGH_RATIO, gain: RQParamID.MBC_HIGH_GAIN }
    })
    readonly property var band: bands[selected] || bands.lowComp
    readonly property var mbcColors: TKControllerStyle.current.colors.mbc

    function updateMeter() {
        inMeter.updateMeter()
        outMeter.updateMeter()
        lowBand.updateMeter(); midBand.updateMeter(); highBand.updateMeter()
    }

    function stepSelected(count) {
        var h = { lowGain: lowGainParam, midGain: midGainParam, highGain: highGainParam,
                  lmXover: lmXoverParam, mhXover: mhXoverParam }[multiband.selectedHandle]
        if (h)
            h.setCurrent(DetailLogic.stepped(h.current, count, h.minimum, h.maximum))
    }

    function writeNormalised(handler, value) {
        handler.setCurrent(DetailLogic.denormalised(value.current, handler.minimum, handler.maximum))
    }

    function norm(h) { return DetailLogic.normalised(h.current, h.minimum, h.maximum) }

    RQIndexParamHandler { id: mbcOnf; deviceID: root.deviceID; paramID: RQParamID.MBC_ONF }
    RQIndexParamHandler { id: lowGainParam; deviceID: root.deviceID; paramID: RQParamID.MBC_LOW_GAIN }
    RQIndexParamHandler { id: midGainParam; deviceID: root.deviceID; paramID: RQParamID.MBC_MID_GAIN }
    RQIndexParamHandler { id: highGainParam; deviceID: root.deviceID; paramID: RQParamID.MBC_HIGH_GAIN }
    RQIndexParamHandler { id: lmXoverParam; deviceID: root.deviceID; paramID: RQParamID.MBC_XOVER_LM }
    RQIndexParamHandler { id: mhXoverParam; deviceID: root.deviceID; paramID: RQParamID.MBC_XOVER_MH }

    DetailPopupHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        titleText: "STREAMING"
    }

    ColumnLayout {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 60
        anchors.rightMargin: 60
        anchors.bottomMargin: 16
        spacing: 0

        Row {
            spacing: 12
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "MAXIMIZER"
                font: TKControllerStyle.current.detailPopup.body.headingText.font
                color: TKControllerStyle.current.detailPopup.body.headingText.color
            }
            TKSwitch {
                anchors.verticalCenter: parent.verticalCenter
                deviceID: root.deviceID
                paramID: RQParamID.MBC_ONF
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item { Layout.fillWidth: true }
            DetailViewLevelMeter {
                id: inMeter
                objectName: "inMeter"
                Layout.alignment: Qt.AlignBottom
                Layout.bottomMargin: 20
                Layout.preferredHeight: Math.min(300, parent.height - 30)
                titleText: "IN"
                leftMeterID: RQMeterID.PreMaximizer_L
                rightMeterID: RQMeterID.PreMaximizer_R
            }
            GridLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumWidth: 700
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                columns: 3
                columnSpacing: 12
                rowSpacing: 8

                Item {
                    Layout.columnSpan: 3
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    MultibandGraph {
                        id: multiband
                        objectName: "multibandGraph"
                        anchors.fill: parent
                        enabled: !root.oneKnob
                        lowGain: root.norm(lowGainParam)
                        midGain: root.norm(midGainParam)
                        highGain: root.norm(highGainParam)
                        lmXover: root.norm(lmXoverParam)
                        mhXover: root.norm(mhXoverParam)
                        lowBandColor: mbcOnf.current !== 0 ? root.mbcColors.lowBand.stroke.active : root.mbcColors.lowBand.stroke.inactive
                        midBandColor: mbcOnf.current !== 0 ? root.mbcColors.midBand.stroke.active : root.mbcColors.midBand.stroke.inactive
                        highBandColor: mbcOnf.current !== 0 ? root.mbcColors.highBand.stroke.active : root.mbcColors.highBand.stroke.inactive
                        graphBorder.visible: root.selected === "multiband"
                        graphBorder.border.color: "white"
                        onLowGainDragged: (v) => root.writeNormalised(lowGainParam, v)
                        onMidGainDragged: (v) => root.writeNormalised(midGainParam, v)
                        onHighGainDragged: (v) => root.writeNormalised(highGainParam, v)
                        onLmXoverDragged: (v) => root.writeNormalised(lmXoverParam, v)
                        onMhXoverDragged: (v) => root.writeNormalised(mhXoverParam, v)
                        Keys.onPressed: (event) => {
                            var s = DetailLogic.keyStep(event.key)
                            if (s !== 0 && multiband.enabled) {
                                root.stepSelected(s)
                                event.accepted = true
                            }
                        }
                    }
                    // Beside the graph rather than inside it, so that it also selects while
                    // the graph is disabled.
                    GraphStepArea {
                        objectName: "multibandArea"
                        anchors.fill: multiband
                        graph: multiband
                        onPressed: root.selected = "multiband"
                        onStep: (count) => { if (multiband.enabled) root.stepSelected(count) }
                    }
                }

                // A band's compressor with its gain-reduction meter; a press anywhere selects
                // the band and goes on to the graph's handles.
                component BandButton: Item {
                    id: bandButton
                    property string key
                    property string deviceID
                    property bool selected: false
                    property bool maximizerOn: true
                    property bool locked: false
                    property int bypassID
                    property int ratioID
                    property int thresholdID
                    property int grMeterID
                    property var colors
                    readonly property bool active: maximizerOn && bypass.current === 0
                    readonly property alias compGraph: graph
                    signal chosen()
                    function updateMeter() { gr.updateMeter() }

                    Layout.fillWidth: true
                    Layout.preferredHeight: 120

                    RQIndexParamHandler { id: bypass; deviceID: bandButton.deviceID; paramID: bandButton.bypassID }

                    Row {
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: 5
                        height: parent.height - 12 - 2
                        spacing: 8
                        CompGraph {
                            id: graph
                            objectName: "compGraph"
                            width: height
                            height: parent.height
                            paramSet: ({ gain: RQParamID.InvalidID, ratio: bandButton.ratioID,
                                         threshold: bandButton.thresholdID, knee: RQParamID.InvalidID })
                            borderVisible: true
                            bandVisible: !bandButton.locked
                            handleSize: 12
                            handleFontPixelSize: 8
                            graphBorder.border.color: bandButton.selected ? "white" : "#444444"
                            strokeColor: bandButton.active ? bandButton.colors.stroke.active : bandButton.colors.stroke.inactive
                            fillColor: bandButton.active ? bandButton.colors.fill.active : bandButton.colors.fill.inactive
                        }
                        Item {
                            width: grRow.width
                            height: parent.height
                            Row {
                                id: grRow
                                height: parent.height - 18
                                spacing: 4
                                TKGRMeter {
                                    id: gr
                                    objectName: "grMeter"
                                    width: 7
                                    height: parent.height
                                    deviceID: bandButton.deviceID
                                    meterID: bandButton.grMeterID
                                    updateTimer: TimerPool.meterTimerDefault
                                    expression: RQMeterDataAccessor.Normalized
                                }
                                MeterScale { height: parent.height }
                            }
                            TKText {
                                x: gr.x + gr.width / 2 - width / 2
                                anchors.bottom: parent.bottom
                                state: String(TKText.DetailModeMaximizerMeterTitle)
                                text: "GR"
                            }
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onPressed: (mouse) => {
                            bandButton.chosen()
                            mouse.accepted = false
                        }
                    }
                }

                BandButton {
                    id: lowBand
                    objectName: "lowComp"
                    key: "lowComp"
                    deviceID: root.deviceID
                    selected: root.selected === key
                    maximizerOn: mbcOnf.current !== 0
                    locked: root.oneKnob
                    onChosen: root.selected = key
                    bypassID: RQParamID.MBC_LOW_BYPASS
                    ratioID: RQParamID.MBC_LOW_RATIO
                    thresholdID: RQParamID.MBC_LOW_THRESHOLD
                    grMeterID: RQMeterID.MaximizerGR_Low
                    colors: root.mbcColors.lowBand
                }
                BandButton {
                    id: midBand
                    objectName: "midComp"
                    key: "midComp"
                    deviceID: root.deviceID
                    selected: root.selected === key
                    maximizerOn: mbcOnf.current !== 0
                    locked: root.oneKnob
                    onChosen: root.selected = key
                    bypassID: RQParamID.MBC_MID_BYPASS
                    ratioID: RQParamID.MBC_MID_RATIO
                    thresholdID: RQParamID.MBC_MID_THRESHOLD
                    grMeterID: RQMeterID.MaximizerGR_Mid
                    colors: root.mbcColors.midBand
                }
                BandButton {
                    id: highBand
                    objectName: "highComp"
                    key: "highComp"
                    deviceID: root.deviceID
                    selected: root.selected === key
                    maximizerOn: mbcOnf.current !== 0
                    locked: root.oneKnob
                    onChosen: root.selected = key
                    bypassID: RQParamID.MBC_HIGH_BYPASS
                    ratioID: RQParamID.MBC_HIGH_RATIO
                    thresholdID: RQParamID.MBC_HIGH_THRESHOLD
                    grMeterID: RQMeterID.MaximizerGR_High
                    colors: root.mbcColors.highBand
                }
            }
            DetailViewLevelMeter {
                id: outMeter
                objectName: "outMeter"
                Layout.alignment: Qt.AlignBottom
                Layout.bottomMargin: 20
                Layout.preferredHeight: Math.min(300, parent.height - 30)
                titleText: "OUT"
                leftMeterID: RQMeterID.PostMaximizer_L
                rightMeterID: RQMeterID.PostMaximizer_R
            }
            Item { Layout.fillWidth: true }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(200, bottomColumn.implicitHeight)
            Column {
                id: bottomColumn
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8

                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 300
                    height: 40
                    TK1KnobButton {
                        id: oneKnobButton
                        objectName: "oneKnobButton"
                        anchors.verticalCenter: parent.verticalCenter
                        deviceID: root.deviceID
                        paramID: RQParamID.MBC_1KNOB_ONF
                    }
                    TKSlider {
                        objectName: "oneKnobLevel"
                        visible: root.oneKnob
                        anchors.left: oneKnobButton.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        deviceID: root.deviceID
                        paramID: RQParamID.MBC_1KNOB_LEVEL
                    }
                }

                Grid {
                    objectName: "multibandControls"
                    visible: root.selected === "multiband"
                    anchors.horizontalCenter: parent.horizontalCenter
                    columns: 2
                    columnSpacing: 100
                    rowSpacing: 0
                    enabled: !root.oneKnob
                    DetailParameterControl { objectName: "lowGain"; titleText: "LOW GAIN"; paramID: RQParamID.MBC_LOW_GAIN }
                    DetailParameterControl { objectName: "lmXover"; titleText: "L-M XOVER"; paramID: RQParamID.MBC_XOVER_LM }
                    DetailParameterControl { objectName: "midGain"; titleText: "MID GAIN"; paramID: RQParamID.MBC_MID_GAIN }
                    DetailParameterControl { objectName: "mhXover"; titleText: "M-H XOVER"; paramID: RQParamID.MBC_XOVER_MH }
                    DetailParameterControl { objectName: "highGain"; titleText: "HIGH GAIN"; paramID: RQParamID.MBC_HIGH_GAIN }
                }

                Grid {
                    objectName: "bandControls"
                    visible: root.selected !== "multiband"
                    anchors.horizontalCenter: parent.horizontalCenter
                    columns: 2
                    columnSpacing: 100
                    rowSpacing: 0
                    enabled: !root.oneKnob
                    Item {
                        width: 295
                        height: 52
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 0
                            Text {
                                objectName: "bandName"
                                width: 75
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.band.name
                                font: TKControllerStyle.current.detailPopup.body.headingText.font
                                color: TKControllerStyle.current.detailPopup.body.headingText.color
                            }
                            TKToggleButtonOutline {
                                id: bypassButton
                                objectName: "bypassButton"
                                anchors.verticalCenter: parent.verticalCenter
                                text: "BYPASS"
                                RQButtonParamHandler {
                                    deviceID: root.deviceID
                                    paramID: root.band.bypass
                                    target: bypassButton
                                }
                            }
                        }
                    }
                    DetailParameterControl { objectName: "bandThreshold"; titleText: "THRESHOLD"; paramID: root.band.threshold }
                    DetailParameterControl { objectName: "bandAttack"; titleText: "ATTACK TIME"; paramID: root.band.attack }
                    DetailParameterControl { objectName: "bandRatio"; titleText: "RATIO"; paramID: root.band.ratio }
                    DetailParameterControl { objectName: "bandRelease"; titleText: "RELEASE TIME"; paramID: RQParamID.MBC_RELEASE }
                    DetailParameterControl { objectName: "bandGain"; titleText: "GAIN"; paramID: root.band.gain }
                }
            }
        }
    }

    // Developer mode: the two headphone outputs' sources.
    FloatingPanel {
        objectName: "streamingPanel"
        title: "Streaming"
        width: 400
        initialX: 50
        initialY: 50
        visible: TKApplication.developerMode && TKApplication.developerControls.streaming && root.visible
        body: GridLayout {
            columns: 2
            columnSpacing: 12
            Text { text: "PHONE1_OUTPUT_SELECT"; color: "#ffffff"; font: TKStyle.current.text.font }
            TKSwitch { deviceID: root.deviceID; paramID: RQParamID.PHONE1_OUTPUT_SELECT }
            Text { text: "PHONE2_OUTPUT_SELECT"; color: "#ffffff"; font: TKStyle.current.text.font }
            TKSwitch { deviceID: root.deviceID; paramID: RQParamID.PHONE2_OUTPUT_SELECT }
        }
    }
}

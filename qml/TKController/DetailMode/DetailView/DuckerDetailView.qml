import QtQuick
import QtQuick.Layouts
import Common
import ruvaka.rqframework
import TKController
import TKController.Graph
import TKController.DetailMode

// The ducker of one stereo input pair: where the input comes from, whether it goes to the
// stream, and the ducker's envelope, which can be dragged, with its source and times.
Item {
    id: root
    objectName: "duckerPage"

    enum ChannelType { CH34, CH56, CH78 }

    property int channel: DuckerDetailView.ChannelType.CH34
    readonly property var ids: [
        { title: "CH 3/4", source: RQParamID.STEREO1_INPUT_SELECT, toBc: RQParamID.STEREO1_TO_BC_ONF,
          onf: RQParamID.DUCKER1_ONF, threshold: RQParamID.DUCKER1_THRESHOLD, range: RQParamID.DUCKER1_RANGE,
          attack: RQParamID.DUCKER1_ATTACK, decay: RQParamID.DUCKER1_DECAY, src: RQParamID.DUCKER1_SRC,
          inL: RQMeterID.Input_Ch3_Post_Fader, inR: RQMeterID.Input_Ch4_Post_Fader,
          outL: RQMeterID.Input_Ch3_Ducker_Out, outR: RQMeterID.Input_Ch4_Ducker_Out },
        { title: "CH 5/6", source: RQParamID.STEREO2_INPUT_SELECT, toBc: RQParamID.STEREO2_TO_BC_ONF,
          onf: RQParamID.DUCKER2_ONF, threshold: RQParamID.DUCKER2_THRESHOLD, range: RQParamID.DUCKER2_RANGE,
          attack: RQParamID.DUCKER2_ATTACK, decay: RQParamID.DUCKER2_DECAY, src: RQParamID.DUCKER2_SRC,
          inL: RQMeterID.Input_Ch5_Post_Fader, inR: RQMeterID.Input_Ch6_Post_Fader,
          outL: RQMeterID.Input_Ch5_Ducker_Out, outR: RQMeterID.Input_Ch6_Ducker_Out },
        { title: "CH 7/8", source: RQParamID.STEREO3_INPUT_SELECT, toBc: RQParamID.STEREO3_TO_BC_ONF,
          onf: RQParamID.DUCKER3_ONF, threshold: RQParamID.DUCKER3_THRESHOLD, range: RQParamID.DUCKER3_RANGE,
          attack: RQParamID.DUCKER3_ATTACK, decay: RQParamID.DUCKER3_DECAY, src: RQParamID.DUCKER3_SRC,
          inL: RQMeterID.Input_Ch7_Post_Fader, inR: RQMeterID.Input_Ch8_Post_Fader,
          outL: RQMeterID.Input_Ch7_Ducker_Out, outR: RQMeterID.Input_Ch8_Ducker_Out }
    ][Math.max(0, Math.min(2, channel))]
    readonly property string deviceID: TK46ConnectionWatcher.currentDeviceID
    readonly property alias graph: graph

    function updateMeter() {
        inMeter.updateMeter()
        outMeter.updateMeter()
    }

    // Steps the parameter of the graph's selected handle, kept inside its range.
    function stepSelected(count) {
        var h = { range: rangeParam, attack: attackParam, decay: decayParam }[graph.selectedHandle]
        if (h)
            h.setCurrent(DetailLogic.stepped(h.current, count, h.minimum, h.maximum))
    }

    function writeNormalised(handler, value) {
        handler.setCurrent(DetailLogic.denormalised(value.current, handler.minimum, handler.maximum))
    }

    RQIndexParamHandler { id: onf; deviceID: root.deviceID; paramID: root.ids.onf }
    RQIndexParamHandler { id: rangeParam; deviceID: root.deviceID; paramID: root.ids.range }
    RQIndexParamHandler { id: attackParam; deviceID: root.deviceID; paramID: root.ids.attack }
    RQIndexParamHandler { id: decayParam; deviceID: root.deviceID; paramID: root.ids.decay }
    RQTextParamHandler { id: sourceText; deviceID: root.deviceID; paramID: root.ids.source }

    DetailPopupHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        titleText: root.ids.title
    }

    RowLayout {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        anchors.rightMargin: 50
        spacing: 0

        // Where the pair comes from and whether it reaches the stream.
        Item {
            Layout.preferredWidth: 150
            Layout.fillHeight: true
            Rectangle {
                anchors.right: parent.right
                width: 2
                height: parent.height
                color: "#303538"
            }
            Column {
                anchors.right: parent.right
                anchors.rightMargin: 40
                spacing: 20
                component SideText: Text {
                    anchors.right: parent.right
                    font: TKControllerStyle.current.detailPopup.sidePane.text.font
                    color: TKControllerStyle.current.detailPopup.sidePane.text.color
                    horizontalAlignment: Text.AlignRight
                }
                Column {
                    anchors.right: parent.right
                    SideText { text: "INPUT SOURCE" }
                    SideText { objectName: "inputSourceText"; text: "From " + sourceText.text }
                }
                Column {
                    anchors.right: parent.right
                    SideText { text: "STREAMING" }
                    TKStreamingLamp {
                        objectName: "streamingLamp"
                        anchors.right: parent.right
                        deviceID: root.deviceID
                        paramID: root.ids.toBc
                        font: TKControllerStyle.current.detailPopup.sidePane.text.font
                        textColor: TKControllerStyle.current.detailPopup.sidePane.text.color
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 40
            spacing: 0

            Row {
                spacing: 5
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "DUCKER"
                    font: TKControllerStyle.current.detailPopup.body.headingText.font
                    color: TKControllerStyle.current.detailPopup.body.headingText.color
                }
                TKSwitch {
                    objectName: "duckerSwitch"
                    anchors.verticalCenter: parent.verticalCenter
                    deviceID: root.deviceID
                    paramID: root.ids.onf
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignHCenter
                spacing: 12

                DetailViewLevelMeter {
                    id: inMeter
                    objectName: "inMeter"
                    Layout.alignment: Qt.AlignBottom
                    Layout.bottomMargin: 30
                    Layout.preferredHeight: Math.min(300, parent.height - 40)
                    titleText: "IN"
                    leftMeterID: root.ids.inL
                    rightMeterID: root.ids.inR
                }
                DuckerGraph {
                    id: graph
                    objectName: "duckerGraph"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.maximumWidth: 700
                    range: DetailLogic.normalised(rangeParam.current, rangeParam.minimum, rangeParam.maximum)
                    attack: DetailLogic.normalised(attackParam.current, attackParam.minimum, attackParam.maximum)
                    decay: DetailLogic.normalised(decayParam.current, decayParam.minimum, decayParam.maximum)
                    readonly property var colors: TKControllerStyle.current.colors.ducker
                    fillColor: onf.current !== 0 ? colors.fill.active : colors.fill.inactive
                    strokeColor: onf.current !== 0 ? colors.stroke.active : colors.stroke.inactive
                    onRangeDragged: (v) => root.writeNormalised(rangeParam, v)
                    onAttackDragged: (v) => root.writeNormalised(attackParam, v)
                    onDecayDragged: (v) => root.writeNormalised(decayParam, v)
                    Keys.onPressed: (event) => {
                        var s = DetailLogic.keyStep(event.key)
                        if (s !== 0) {
                            root.stepSelected(s)
                            event.accepted = true
                        }
                    }
                    GraphStepArea {
                        objectName: "graphStepArea"
                        anchors.fill: parent
                        graph: graph
                        onStep: (count) => root.stepSelected(count)
                    }
                }
                DetailViewLevelMeter {
                    id: outMeter
                    objectName: "outMeter"
                    Layout.alignment: Qt.AlignBottom
                    Layout.bottomMargin: 30
                    Layout.preferredHeight: Math.min(300, parent.height - 40)
                    titleText: "OUT"
                    leftMeterID: root.ids.outL
                    rightMeterID: root.ids.outR
                }
            }

            GridLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.margins: 20
                columns: 2
                columnSpacing: 50
                rowSpacing: 12

                Item {
                    Layout.preferredWidth: 250
                    Layout.preferredHeight: 50
                    Layout.bottomMargin: -6
                    TKText {
                        text: "DUCKER SOURCE"
                        color: "white"
                    }
                    TKSegmentedControl {
                        objectName: "duckerSource"
                        anchors.bottom: parent.bottom
                        width: parent.width
                        deviceID: root.deviceID
                        paramID: root.ids.src
                        model: ["CH1", "CH2", "CH1 & CH2"]
                    }
                }
                Item { Layout.preferredWidth: 295 }
                DetailParameterControl { objectName: "threshold"; titleText: "THRESHOLD"; paramID: root.ids.threshold }
                DetailParameterControl { objectName: "attack"; titleText: "ATTACK"; paramID: root.ids.attack }
                DetailParameterControl { objectName: "range"; titleText: "RANGE"; paramID: root.ids.range }
                DetailParameterControl { objectName: "decay"; titleText: "DECAY"; paramID: root.ids.decay }
            }
        }
    }
}

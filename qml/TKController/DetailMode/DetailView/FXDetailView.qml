import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Common
import ruvaka.rqframework
import TKController
import TKController.Graph
import TKController.DetailMode
import TKController.DebugPanel

// The send effect of one microphone channel: reverb, delay, or a delay feeding a reverb. In
// the combined mode the two graph buttons choose which part's controls the grid shows.
Item {
    id: root

    property int channel: 1
    readonly property string deviceID: TK46ConnectionWatcher.currentDeviceID
    readonly property bool paired: pair.current !== 0
    // "reverb", "delay" or "combined", by the text the type list shows.
    readonly property string mode: typeList.currentText === "REVERB" ? "reverb"
                                   : typeList.currentText === "DELAY" ? "delay"
                                   : typeList.currentText === "DLY → REV" ? "combined" : ""
    readonly property bool reverbPartShown: mode === "reverb" || (mode === "combined" && reverbButton.checked)
    readonly property bool delayPartShown: mode === "delay" || (mode === "combined" && delayButton.checked)
    readonly property var ids: channel === 2 ? {
        onf: RQParamID.MIC2_ECHO_ONF, type: RQParamID.MIC2_ECHO_EFF_TYPE,
        dlyLevel: RQParamID.MIC2_ECHO_DLY_LVL, revLevel: RQParamID.MIC2_ECHO_REV_LVL,
        initDelay: RQParamID.MIC2_ECHO_INIT_DELAY, hpf: RQParamID.MIC2_ECHO_HPF,
        revTime: RQParamID.MIC2_ECHO_REV_TIME, lpf: RQParamID.MIC2_ECHO_LPF,
        revDamp: RQParamID.MIC2_ECHO_HIGH_RATIO, diffusion: RQParamID.MIC2_ECHO_DIFFUSION,
        stereo: RQParamID.MIC2_ECHO_STEREO, dlyTime: RQParamID.MIC2_ECHO_DLY_TIME,
        feedback: RQParamID.MIC2_ECHO_FB, dlyDamp: RQParamID.MIC2_ECHO_DLY_H_RATIO,
        send: RQParamID.MIC2_ECHO_LEVEL, sendMeter: RQMeterID.Fx2Send,
        outL: RQMeterID.Input_FX2_OUT_L, outR: RQMeterID.Input_FX2_OUT_R,
        presetMask: PresetCategoryMask.FX2
    } : {
        onf: RQParamID.MIC1_ECHO_ONF, type: RQParamID.MIC1_ECHO_EFF_TYPE,
        dlyLevel: RQParamID.MIC1_ECHO_DLY_LVL, revLevel: RQParamID.MIC1_ECHO_REV_LVL,
        initDelay: RQParamID.MIC1_ECHO_INIT_DELAY, hpf: RQParamID.MIC1_ECHO_HPF,
        revTime: RQParamID.MIC1_ECHO_REV_TIME, lpf: RQParamID.MIC1_ECHO_LPF,
        revDamp: RQParamID.MIC1_ECHO_HIGH_RATIO, diffusion: RQParamID.MIC1_ECHO_DIFFUSION,
        stereo: RQParamID.MIC1_ECHO_STEREO, dlyTime: RQParamID.MIC1_ECHO_DLY_TIME,
        feedback: RQParamID.MIC1_ECHO_FB, dlyDamp: RQParamID.MIC1_ECHO_DLY_H_RATIO,
        send: RQParamID.MIC1_ECHO_LEVEL, sendMeter: RQMeterID.Fx1Send,
        outL: RQMeterID.Input_FX1_OUT_L, outR: RQMeterID.Input_FX1_OUT_R,
        presetMask: PresetCategoryMask.FX1
    }

    function updateMeter() {
        inMeter.updateMeter()
        outMeter.updateMeter()
    }

    RQIndexParamHandler { id: pair; deviceID: root.deviceID; paramID: RQParamID.MIC1_PAIR }

    Row {
        id: topRow
        x: 60
        y: 65
        height: 32
        Text {
            id: title
            anchors.verticalCenter: parent.verticalCenter
            text: "FX"
            font: TKControllerStyle.current.detailPopup.body.headingText.font
            color: TKControllerStyle.current.detailPopup.body.headingText.color
        }
        Item { width: 12; height: 1 }
        TKSwitch {
            anchors.verticalCenter: parent.verticalCenter
            deviceID: root.deviceID
            paramID: root.ids.onf
        }
        Item { width: 48; height: 1 }
        PresetDropdownList {
            objectName: "presetList"
            width: 180
            anchors.verticalCenter: parent.verticalCenter
            backgroundColor: "transparent"
            categoryMask: root.ids.presetMask
            enabled: !root.paired && count > 0
        }
        Item { width: 30; height: 1 }
        Row {
            width: 210
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            ParameterControlText {
                id: typeTitle
                anchors.verticalCenter: parent.verticalCenter
                text: "TYPE"
            }
            TKDropdownList {
                id: typeList
                objectName: "typeList"
                width: 210 - typeTitle.width - 8
                anchors.verticalCenter: parent.verticalCenter
                backgroundColor: "transparent"
                deviceID: root.deviceID
                paramID: root.ids.type
                model: ["REVERB", "DELAY", "DLY → REV"]
            }
        }
    }

    Item {
        id: graphArea
        objectName: "graphArea"
        width: 670
        height: 235
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: topRow.bottom
        anchors.topMargin: 4

        DetailViewLevelMeter {
            id: inMeter
            objectName: "inMeter"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            titleText: "IN"
            stereo: root.paired
            leftMeterID: root.ids.sendMeter
            // The second channel's send beside the first one's: both feed the paired effect.
            rightMeterID: RQMeterID.Fx2Send
        }
        DetailViewLevelMeter {
            id: outMeter
            objectName: "outMeter"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            titleText: "OUT"
            leftMeterID: root.paired ? RQMeterID.FXOUT_MIX_L : root.ids.outL
            rightMeterID: root.paired ? RQMeterID.FXOUT_MIX_R : root.ids.outR
        }

        ButtonGroup { id: graphButtons; exclusive: true }
        readonly property real buttonWidth: (width - 2 * inMeter.width - 2 * 40 - 50 - 2 * 12) / 2

        // A graph that chooses its part's controls in the combined mode.
        component GraphButton: AbstractButton {
            id: button
            default property alias graph: holder.data
            property bool combined: false
            checkable: true
            enabled: combined
            height: width * 0.4
            onClicked: button.forceActiveFocus()
            background: Item {}
            contentItem: Item {
                Item { id: holder; anchors.fill: parent }
                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: "#30000000"
                    visible: button.down
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: "transparent"
                    border.width: 2
                    border.color: "white"
                    visible: button.combined && button.checked
                }
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: inMeter.verticalCenter
            spacing: 12

            GraphButton {
                id: delayButton
                combined: root.mode === "combined"
                width: graphArea.buttonWidth
                ButtonGroup.group: graphButtons
                objectName: "delayButton"
                checked: true
                visible: root.mode === "delay" || root.mode === "combined"
                DelayGraph {
                    objectName: "delayGraph"
                    anchors.fill: parent
                    color: "transparent"
                    type: root.channel === 2 ? DelayGraph.Type.FX2 : DelayGraph.Type.FX1
                }
            }
            Item {
                objectName: "fxArrow"
                width: 50
                height: 25
                anchors.verticalCenter: parent.verticalCenter
                visible: root.mode === "combined"
                Rectangle {
                    y: (parent.height - height) / 2
                    width: parent.width - 20
                    height: 2
                    color: "#808080"
                }
                Canvas {
                    x: parent.width - width
                    width: 22
                    height: parent.height
                    onPaint: {
                        var c = getContext("2d")
                        c.reset()
                        c.fillStyle = "#808080"
                        c.beginPath()
                        c.moveTo(0, 0)
                        c.lineTo(width, height / 2)
                        c.lineTo(0, height)
                        c.closePath()
                        c.fill()
                    }
                }
            }
            GraphButton {
                id: reverbButton
                combined: root.mode === "combined"
                width: graphArea.buttonWidth
                ButtonGroup.group: graphButtons
                objectName: "reverbButton"
                visible: root.mode === "reverb" || root.mode === "combined"
                ReverbGraph {
                    objectName: "reverbGraph"
                    anchors.fill: parent
                    anchors.bottomMargin: 1
                    color: "transparent"
                    type: root.channel === 2 ? ReverbGraph.Type.FX2 : ReverbGraph.Type.FX1
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: "#808080"
                }
            }
        }
    }

    // Row 1 keeps its place in every mode; the rows below show the part chosen.
    Grid {
        id: controls
        objectName: "controlGrid"
        y: 366
        anchors.horizontalCenter: parent.horizontalCenter
        columns: 2
        columnSpacing: 75
        rowSpacing: 12

        component Cell: Item { width: 295; height: 52 }

        Cell {
            DetailParameterControl { objectName: "delayLevel"; visible: root.mode === "combined"; titleText: "DELAY LEVEL"; paramID: root.ids.dlyLevel }
        }
        Cell {
            DetailParameterControl { objectName: "reverbLevel"; visible: root.mode === "combined"; titleText: "REVERB LEVEL"; paramID: root.ids.revLevel }
        }
        Cell {
            DetailParameterControl { objectName: "initialDelay"; visible: root.reverbPartShown; titleText: "INITIAL DELAY"; paramID: root.ids.initDelay }
            TKSegmentedControl {
                objectName: "monoStereo"
                visible: root.delayPartShown
                width: 260
                anchors.centerIn: parent
                deviceID: root.deviceID
                paramID: root.ids.stereo
                model: ["MONO", "STEREO"]
            }
        }
        Cell {
            DetailParameterControl { objectName: "hpf"; visible: root.reverbPartShown; titleText: "HPF"; paramID: root.ids.hpf }
            DetailParameterControl { objectName: "delayTime"; visible: root.delayPartShown; titleText: "DELAY TIME"; paramID: root.ids.dlyTime }
        }
        Cell {
            DetailParameterControl { objectName: "reverbTime"; visible: root.reverbPartShown; titleText: "REVERB TIME"; paramID: root.ids.revTime }
        }
        Cell {
            DetailParameterControl { objectName: "lpf"; visible: root.reverbPartShown; titleText: "LPF"; paramID: root.ids.lpf }
            DetailParameterControl { objectName: "feedback"; visible: root.delayPartShown; titleText: "FEEDBACK"; paramID: root.ids.feedback }
        }
        Cell {
            DetailParameterControl { objectName: "reverbHighDamp"; visible: root.reverbPartShown; titleText: "HIGH DAMP"; paramID: root.ids.revDamp }
        }
        Cell {
            DetailParameterControl { objectName: "delayHighDamp"; visible: root.delayPartShown; titleText: "HIGH DAMP"; paramID: root.ids.dlyDamp }
        }
        Cell {
            DetailParameterControl { objectName: "diffusion"; visible: root.reverbPartShown; titleText: "DIFFUSION"; paramID: root.ids.diffusion }
        }
        Cell {
            objectName: "fxSendCell"
            DetailParameterControl { objectName: "fxSend"; titleText: "FX SEND"; paramID: root.ids.send }
        }
    }

    // Developer mode: the reverb's type and density, which the page does not show.
    FloatingPanel {
        objectName: "channelFXPanel"
        title: "Channel FX"
        width: 400
        initialX: 50
        initialY: 50
        visible: TKApplication.developerMode && TKApplication.developerControls.channelFX && root.visible
        body: ColumnLayout {
            spacing: 12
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
                    paramID: root.channel === 2 ? RQParamID.MIC2_ECHO_REV_TYPE : RQParamID.MIC1_ECHO_REV_TYPE
                    model: ["Hall", "Room", "Plate", "LargeStage", "SmallStage"]
                }
            }
            DetailParameterControl {
                Layout.fillWidth: true
                titleText: "DENSITY"
                paramID: root.channel === 2 ? RQParamID.MIC2_ECHO_DENSITY : RQParamID.MIC1_ECHO_DENSITY
            }
        }
    }
}

import QtQuick
import Common
import ruvaka.rqframework
import TKController
import TKController.Graph

// The gate page of a microphone channel.
ChannelPageFrame {
    id: root

    grMeterID: channel === 2 ? RQMeterID.Input_Ch2_Gate_GR : RQMeterID.Input_Ch1_Gate_GR

    headingButtons: TKParamToggleButton {
        objectName: "gateButton"
        text: "GATE"
        deviceID: root.dev
        paramID: root.pid("GATE_ONF")
    }

    graphContent: ChannelGateGraph {
        objectName: "gateGraph"
        anchors.fill: parent
        channel: root.channel
        bandVisible: true
        gridVisible: true
        wheel: true
    }

    ControlGrid {
        DetailParameterControl { objectName: "threshold"; titleText: "THRESHOLD"; paramID: root.pid("GATE_THRESHOLD") }
        DetailParameterControl { objectName: "attack"; titleText: "ATTACK"; paramID: root.pid("GATE_ATTACK") }
        DetailParameterControl { objectName: "range"; titleText: "RANGE"; paramID: root.pid("GATE_RANGE") }
        DetailParameterControl { objectName: "hold"; titleText: "HOLD"; paramID: root.pid("GATE_HOLD") }
        GridCell {}
        DetailParameterControl { objectName: "decay"; titleText: "DECAY"; paramID: root.pid("GATE_DECAY") }
    }
}

import QtQuick
import ruvaka.rqframework
import TKController

// The compressor graph of microphone channel 1 or 2, in the active colours while the
// channel's compressor and its comp/EQ section are both on.
CompGraph {
    id: root

    property int channel: 1
    readonly property bool active: compOnf.current === 1 && compEqOnf.current === 1
    readonly property var colors: TKControllerStyle.current.colors.comp

    paramSet: channel === 2
              ? { gain: RQParamID.MIC2_COMP_OUTGAIN, ratio: RQParamID.MIC2_COMP_RATIO,
                  threshold: RQParamID.MIC2_COMP_THRESHOLD, knee: RQParamID.MIC2_COMP_KNEE }
              : { gain: RQParamID.MIC1_COMP_OUTGAIN, ratio: RQParamID.MIC1_COMP_RATIO,
                  threshold: RQParamID.MIC1_COMP_THRESHOLD, knee: RQParamID.MIC1_COMP_KNEE }
    strokeColor: active ? colors.stroke.active : colors.stroke.inactive
    fillColor: active ? colors.fill.active : colors.fill.inactive

    GraphParam { id: compOnf; paramID: root.channel === 2 ? RQParamID.MIC2_COMP_ONF : RQParamID.MIC1_COMP_ONF }
    GraphParam { id: compEqOnf; paramID: root.channel === 2 ? RQParamID.MIC2_COMP_EQ_ONF : RQParamID.MIC1_COMP_EQ_ONF }
}

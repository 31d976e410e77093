import QtQuick
import ruvaka.rqframework

// The EQ graph of microphone channel 1 or 2.
EQGraph {
    id: root

    paramSet: channel === 2 ? {
        compEqOnf: RQParamID.MIC2_COMP_EQ_ONF, eqOnf: RQParamID.MIC2_EQ_ONF, hpfOnf: RQParamID.MIC2_HPF_ONF,
        band1Q: RQParamID.MIC2_EQ_L_Q, band1Freq: RQParamID.MIC2_EQ_L_FREQ,
        band1Gain: RQParamID.MIC2_EQ_L_GAIN, band1Filter: RQParamID.MIC2_EQ_L_FILTER,
        band2Q: RQParamID.MIC2_EQ_ML_Q, band2Freq: RQParamID.MIC2_EQ_ML_FREQ, band2Gain: RQParamID.MIC2_EQ_ML_GAIN,
        band3Q: RQParamID.MIC2_EQ_MH_Q, band3Freq: RQParamID.MIC2_EQ_MH_FREQ, band3Gain: RQParamID.MIC2_EQ_MH_GAIN,
        band4Q: RQParamID.MIC2_EQ_H_Q, band4Freq: RQParamID.MIC2_EQ_H_FREQ,
        band4Gain: RQParamID.MIC2_EQ_H_GAIN, band4Filter: RQParamID.MIC2_EQ_H_FILTER,
        band5Freq: RQParamID.MIC2_HPF_FREQ
    } : {
        compEqOnf: RQParamID.MIC1_COMP_EQ_ONF, eqOnf: RQParamID.MIC1_EQ_ONF, hpfOnf: RQParamID.MIC1_HPF_ONF,
        band1Q: RQParamID.MIC1_EQ_L_Q, band1Freq: RQParamID.MIC1_EQ_L_FREQ,
        band1Gain: RQParamID.MIC1_EQ_L_GAIN, band1Filter: RQParamID.MIC1_EQ_L_FILTER,
        band2Q: RQParamID.MIC1_EQ_ML_Q, band2Freq: RQParamID.MIC1_EQ_ML_FREQ, band2Gain: RQParamID.MIC1_EQ_ML_GAIN,
        band3Q: RQParamID.MIC1_EQ_MH_Q, band3Freq: RQParamID.MIC1_EQ_MH_FREQ, band3Gain: RQParamID.MIC1_EQ_MH_GAIN,
        band4Q: RQParamID.MIC1_EQ_H_Q, band4Freq: RQParamID.MIC1_EQ_H_FREQ,
        band4Gain: RQParamID.MIC1_EQ_H_GAIN, band4Filter: RQParamID.MIC1_EQ_H_FILTER,
        band5Freq: RQParamID.MIC1_HPF_FREQ
    }
}

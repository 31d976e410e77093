/*
 * Numbers the meters and registers the numbers with Qt's meta-object system, so that C++ and QML
 * use the same names for them.
 */
#pragma once
#include <QObject>

// The 53 meter identifiers. Holder type: QML writes RQMeterID.Input_Ch1.
class RQMeterID : public QObject {
    Q_OBJECT
public:
    // The valid values run from 0 to 52 without a gap, so a loop from 0 while below NumberOfIDs
    // visits each meter once. A new meter goes before NumberOfIDs, which must then grow with it.
    // InvalidID is -1, so a range check has to test the lower bound too.
    enum ID {
        InvalidID = -1,
        Input_Ch1 = 0,
        Input_Ch2 = 1,
        Input_Ch3 = 2,
        Input_Ch4 = 3,
        Input_Ch5 = 4,
        Input_Ch6 = 5,
        Input_Ch7 = 6,
        Input_Ch8 = 7,
        // Post-fader ids lie 8 above the plain input ids: Input_Ch3 is 2 and Input_Ch3_Post_Fader
        // is 10.
        Input_Ch1_Post_Fader = 8,
        Input_Ch2_Post_Fader = 9,
        Input_Ch3_Post_Fader = 10,
        Input_Ch4_Post_Fader = 11,
        Input_Ch5_Post_Fader = 12,
        Input_Ch6_Post_Fader = 13,
        Input_Ch7_Post_Fader = 14,
        Input_Ch8_Post_Fader = 15,
        Input_Ch1_GR = 16,
        Input_Ch2_GR = 17,
        Input_FX1_OUT_L = 18,
        Input_FX1_OUT_R = 19,
        Input_FX2_OUT_L = 20,
        Input_FX2_OUT_R = 21,
        Input_Ch3_Ducker_Out = 22,
        Input_Ch4_Ducker_Out = 23,
        Input_Ch5_Ducker_Out = 24,
        Input_Ch6_Ducker_Out = 25,
        Input_Ch7_Ducker_Out = 26,
        Input_Ch8_Ducker_Out = 27,
        SoundPad1 = 28,
        SoundPad2 = 29,
        SoundPad3 = 30,
        SoundPad4 = 31,
        SoundPad5 = 32,
        SoundPad6 = 33,
        SoundPad_Rev_Out_L = 34,
        SoundPad_Rev_Out_R = 35,
        PreMaximizer_L = 36,
        PreMaximizer_R = 37,
        PostMaximizer_L = 38,
        PostMaximizer_R = 39,
        MaximizerGR_Low = 40,
        MaximizerGR_Mid = 41,
        MaximizerGR_High = 42,
        Fx1Send = 43,
        Fx2Send = 44,
        FXOUT_MIX_L = 45,
        FXOUT_MIX_R = 46,
        Input_Ch1_Gate_GR = 47,
        Input_Ch2_Gate_GR = 48,
        Monitor1PostL = 49,
        Monitor1PostR = 50,
        Monitor2PostL = 51,
        Monitor2PostR = 52,
        NumberOfIDs = 53
    };
    Q_ENUM(ID)

    explicit RQMeterID(QObject* parent = nullptr) : QObject(parent) {}
};

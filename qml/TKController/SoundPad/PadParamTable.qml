pragma Singleton
import QtQuick
import ruvaka.rqframework

// The per-pad parameters and the names of the pad colours. A pad index of -1 (nothing
// selected) reads pad 1.
QtObject {
    readonly property var padColorTable: ["purple", "pink", "orange", "yellow", "skyBlue", "green"]

    function pad(index) {
        return index >= 0 && index < 6 ? index : 0
    }
    function nameParam(index) { return RQParamID.SNDPD1_NAME_STR + pad(index) }
    function colorParam(index) { return RQParamID.SNDPD1_COLOR + pad(index) }
    function holdParam(index) { return RQParamID.SNDPD1_HOLD + pad(index) }
    function playModeParam(index) { return RQParamID.SNDPD1_PLAY_MODE + pad(index) }
    function levelParam(index) { return RQParamID.SNDPD1_LEVEL + pad(index) }
    function sendLevelParam(index) { return RQParamID.SNDPD1_REVSND_LVL + pad(index) }
    function sendOnParam(index) { return RQParamID.SNDPD1_REVSND_ONF + pad(index) }
    function startAddressParam(index) { return RQParamID.SNDPD1_START_ADRS + pad(index) }
    function endAddressParam(index) { return RQParamID.SNDPD1_END_ADRS + pad(index) }
    function meterID(index) { return RQMeterID.SoundPad1 + pad(index) }

    // The colour's name for a value of the colour parameter; an unknown value reads the first.
    function colorName(colorIndex) {
        return colorIndex >= 0 && colorIndex < padColorTable.length ? padColorTable[colorIndex] : padColorTable[0]
    }
}

import QtQuick
import QtQuick.Controls.Basic
import TKController.Shell

// Chooses the category of a new preset.
ComboBox {
    id: root

    readonly property var ids: ["CH1Simple", "CH1VoiceWithoutVT", "CH1VoiceWithVT", "CH1MuscialInstruments",
                                "CH2Voice", "CH2MusicalInstrumentsWithoutAmpSim",
                                "CH2MusicalInstrumentsWithAmpSim", "FX1", "FX2", "SNDPD_FX"]
    // The enumeration's values, read once.
    property var idValues: []
    readonly property int currentPresetID: currentIndex >= 0 && currentIndex < idValues.length
                                           ? idValues[currentIndex] : -1

    Component.onCompleted: {
        idValues = ids.map(function (key) {
            var v = AppServices.enumValue("PresetCategoryID", key)
            return v === undefined ? -1 : v
        })
    }

    model: ["CH1 Simple", "CH1 Voice", "CH1 Voice VT", "CH1 MI", "CH2 Voice", "CH2 MI", "CH2 MI AMP",
            "FX1", "FX2", "SNDPD_FX"]
    focusPolicy: Qt.NoFocus
}

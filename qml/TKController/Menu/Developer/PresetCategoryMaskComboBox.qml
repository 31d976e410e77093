import QtQuick
import QtQuick.Controls.Basic
import Common
import TKController.Shell

// Chooses several preset categories at once; `currentMask` is the OR of their masks.
ComboBox {
    id: root

    property int currentMask: 0
    readonly property var entries: [
        { text: "CH1 Simple", mask: "CH1Simple" }, { text: "CH1 Voice", mask: "CH1Voice" },
        { text: "CH1 Voice VT", mask: "CH1VoiceVT" }, { text: "CH1 MI", mask: "CH1MI" },
        { text: "CH2 Voice", mask: "CH2Voice" }, { text: "CH2 MI", mask: "CH2MI" },
        { text: "CH2 MI AMP", mask: "CH2MIAmp" }, { text: "FX1", mask: "FX1" },
        { text: "FX2", mask: "FX2" }, { text: "SNDPD_FX", mask: "SNDPD_FX" }
    ]

    // The enumeration's values by name, read once.
    property var masks: ({})
    function maskOf(name) {
        return masks[name] || 0
    }
    Component.onCompleted: {
        var m = {}
        for (var i = 0; i < entries.length; ++i) {
            var v = AppServices.enumValue("PresetCategoryMask", entries[i].mask)
            m[entries[i].mask] = v === undefined ? 0 : v
        }
        masks = m
    }
    function setTicked(index, ticked) {
        var bit = maskOf(entries[index].mask)
        currentMask = ticked ? (currentMask | bit) : (currentMask & ~bit)
    }

    displayText: "Select"
    model: entries
    textRole: "text"
    focusPolicy: Qt.NoFocus

    delegate: CheckDelegate {
        required property var modelData
        required property int index
        width: root.popup.width
        text: modelData.text
        checked: (root.currentMask & root.maskOf(modelData.mask)) !== 0
        // The list stays open while entries are ticked.
        onClicked: {
            root.setTicked(index, checked)
            checked = Qt.binding(() => (root.currentMask & root.maskOf(modelData.mask)) !== 0)
        }
    }
    popup.closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
}

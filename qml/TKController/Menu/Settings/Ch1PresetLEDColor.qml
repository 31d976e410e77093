import QtQuick
import TKController.Menu

// The LED colours of channel 1's four presets.
Item {
    readonly property alias panel: panel

    PresetPanel {
        id: panel
        anchors.centerIn: parent
    }
}

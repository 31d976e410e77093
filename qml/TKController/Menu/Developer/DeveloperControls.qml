import QtQuick
import QtQuick.Layouts
import TKController
import TKController.Menu

// The switches that show the debug panels of the other screens.
ColumnLayout {
    id: root

    spacing: 2

    Repeater {
        model: [
            { text: "Detail Mode Main View", key: "detailModeMainView" },
            { text: "Channel FX", key: "channelFX" },
            { text: "Voice Changer", key: "voiceChanger" },
            { text: "Streaming", key: "streaming" },
            { text: "Pad Settings", key: "padSettings" },
            { text: "Sound Pad FX", key: "soundPadFX" },
            { text: "Mix Minus", key: "mixMinus" },
            { text: "Assignable Foot Switch", key: "assignableFootSwitch" },
            { text: "Sound Check", key: "soundCheck" }
        ]
        TableRowSwitch {
            id: row
            required property var modelData
            objectName: "developerControl." + modelData.key
            Layout.fillWidth: true
            text: modelData.text
            switchControl.checked: TKApplication.developerControls[modelData.key]
            Connections {
                target: row.switchControl
                function onToggled() { TKApplication.developerControls[row.modelData.key] = row.switchControl.checked }
            }
        }
    }
}

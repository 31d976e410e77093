import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Common
import TKController
import TKController.Menu
import TKController.DebugPanel

// The tools of the developer mode, each in a panel of its own.
MenuPage {
    id: root

    readonly property alias presetListEditor: presetListEditor
    readonly property alias presetMaker: presetMaker
    readonly property alias autoSwitcher: autoSwitcher
    readonly property alias settingsEditor: settingsEditor
    readonly property alias exitButton: exitButton

    topMargin: 60
    column.spacing: 12

    CollapsiblePanel {
        Layout.fillWidth: true
        title: "Preset List"
        body: PresetListEditor { id: presetListEditor }
    }
    CollapsiblePanel {
        Layout.fillWidth: true
        title: "Preset Maker"
        body: PresetMaker { id: presetMaker }
    }
    CollapsiblePanel {
        Layout.fillWidth: true
        title: "Preset Auto Switcher"
        body: PresetAutoSwitcher { id: autoSwitcher }
    }
    CollapsiblePanel {
        Layout.fillWidth: true
        title: "Developer Controls"
        body: DeveloperControls {}
    }
    CollapsiblePanel {
        Layout.fillWidth: true
        title: "Audio Sample Synchronizer"
        body: AudioSampleSynchronizer {}
    }
    CollapsiblePanel {
        Layout.fillWidth: true
        title: "Sound Check"
        body: SoundCheck {}
    }
    CollapsiblePanel {
        Layout.fillWidth: true
        title: "Settings Editor"
        body: SettingsEditor { id: settingsEditor }
    }
    BasicOutlineButton {
        id: exitButton
        objectName: "exitDeveloperModeButton"
        Layout.topMargin: 12
        Layout.alignment: Qt.AlignHCenter
        text: "Exit Developer Mode"
        color: "firebrick"
        onClicked: TKApplication.developerMode = false
    }
}

import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import TKController
import TKController.DebugPanel
import TKController.Menu

// The wizard's developer panels: switches for its flow, an editor of the illustration's focus,
// and what the image pool, the computer's audio devices and the recording session hold.
Item {
    id: root

    property Item main: null

    component PanelText: Text {
        Layout.fillWidth: true
        color: "white"
        font.pixelSize: 12
        wrapMode: Text.WrapAnywhere
    }
    component SliderRow: RowLayout {
        id: row
        property alias text: label.text
        property alias slider: slider
        Layout.fillWidth: true
        PanelText { id: label; Layout.fillWidth: false; Layout.preferredWidth: 70 }
        Slider { id: slider; Layout.fillWidth: true }
        PanelText { Layout.fillWidth: false; Layout.preferredWidth: 40; text: slider.value.toFixed(slider.to > 10 ? 0 : 2) }
    }

    FloatingPanel {
        objectName: "soundCheckPanel"
        title: "Sound Check"
        width: 360
        initialX: 20
        initialY: 20
        visible: root.visible
        body: ColumnLayout {
            spacing: 2
            TableRowSwitch {
                id: nextAlways
                Layout.fillWidth: true
                backgorundColor: "transparent"
                text: "Show NEXT Always"
                switchControl.checked: root.main ? root.main.showNextAlways : false
                Connections {
                    target: nextAlways.switchControl
                    function onToggled() { root.main.showNextAlways = nextAlways.switchControl.checked }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 8
                PanelText { text: "Driver Settings Page" }
                ComboBox {
                    readonly property var values: ["default", "osx", "windows", "skip"]
                    model: ["Default", "macOS", "Windows", "Skip"]
                    currentIndex: root.main ? Math.max(0, values.indexOf(root.main.driverSettingsPage)) : 0
                    onActivated: (index) => { root.main.driverSettingsPage = values[index] }
                }
            }
            TableRowSwitch {
                id: edit
                Layout.fillWidth: true
                backgorundColor: "transparent"
                text: "Edit"
                switchControl.checked: root.main ? root.main.editingImage : false
                Connections {
                    target: edit.switchControl
                    function onToggled() { root.main.editingImage = edit.switchControl.checked }
                }
            }
            SliderRow {
                text: "X"
                enabled: root.main && root.main.editingImage
                slider.from: 0
                slider.to: 2000
                slider.value: root.main && root.main.currentPage ? root.main.currentPage.imageView.x : 0
                slider.onMoved: root.main.currentPage.imageView.x = slider.value
            }
            SliderRow {
                text: "Y"
                enabled: root.main && root.main.editingImage
                slider.from: 0
                slider.to: 2000
                slider.value: root.main && root.main.currentPage ? root.main.currentPage.imageView.y : 0
                slider.onMoved: root.main.currentPage.imageView.y = slider.value
            }
            SliderRow {
                text: "Scale"
                enabled: root.main && root.main.editingImage
                slider.from: 0.1
                slider.to: 1.5
                slider.value: root.main && root.main.currentPage ? root.main.currentPage.imageView.scale : 1
                slider.onMoved: root.main.currentPage.imageView.scale = slider.value
            }
        }
    }

    FloatingPanel {
        objectName: "soundCheckImagePoolPanel"
        title: "Sound Check / Image Pool"
        width: 360
        initialX: 20
        initialY: 360
        collapsed: true
        visible: root.visible
        body: ColumnLayout {
            spacing: 2
            Repeater {
                model: root.main ? root.main.imagePool.images : []
                PanelText {
                    required property var modelData
                    text: modelData.objectName + ": " + modelData.statusString
                }
            }
        }
    }

    FloatingPanel {
        id: devicesPanel
        objectName: "soundCheckMediaDevicesPanel"
        title: "Sound Check / Media Devices"
        width: 420
        initialX: 400
        initialY: 20
        collapsed: true
        visible: root.visible
        property var inputs: []
        property var outputs: []
        function update() {
            var devices = root.main ? root.main.mediaDevices : null
            inputs = devices ? devices.audioInputs : []
            outputs = devices ? devices.audioOutputs : []
        }
        Component.onCompleted: update()
        body: ColumnLayout {
            spacing: 2
            Button {
                text: "Update"
                onClicked: devicesPanel.update()
            }
            Repeater {
                model: devicesPanel.inputs
                PanelText {
                    required property var modelData
                    text: "input: " + modelData.description + " (" + modelData.id + ")" + (modelData.isDefault ? " default" : "")
                }
            }
            Repeater {
                model: devicesPanel.outputs
                PanelText {
                    required property var modelData
                    text: "output: " + modelData.description + " (" + modelData.id + ")" + (modelData.isDefault ? " default" : "")
                }
            }
            PanelText {
                text: root.main ? "default input: " + root.main.mediaDevices.defaultAudioInput.description
                                  + "\ndefault output: " + root.main.mediaDevices.defaultAudioOutput.description : ""
            }
        }
    }

    FloatingPanel {
        objectName: "soundCheckSessionPanel"
        title: "Sound Check / Recording Session"
        width: 420
        initialX: 400
        initialY: 360
        collapsed: true
        visible: root.visible
        body: ColumnLayout {
            spacing: 2
            PanelText {
                readonly property var session: root.main ? root.main.session : null
                text: session ? "mode: " + session.mode + "\nstate: " + session.state
                                + "\ninput: " + session.recorder.audioInput.description
                                + "\noutput: " + session.player.audioOutput.device.description : ""
            }
        }
    }
}

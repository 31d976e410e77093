import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Common
import TKController
import TKController.Shell
import TKController.Window
import TKController.Overlay
import "qrc:/QuickToolkit/promisify.js" as Promisify
import "qrc:/QuickToolkit/timeout.js" as Timeout

// Saves the current mixer's settings as a new user preset.
ColumnLayout {
    id: root

    // Looked up once, when not given: the lookup itself is not something to bind to.
    property QtObject presetList: null
    Component.onCompleted: {
        if (!presetList)
            presetList = AppServices.service("PresetList")
    }
    readonly property alias nameField: nameField
    readonly property alias categoryBox: categoryBox
    readonly property alias alertWindow: alert

    function save() {
        overlay.open()
        var save = Promisify.promisify(root.presetList.save).bind(root.presetList)
        return Timeout.wait(1000).then(function () {
            return save(TK46ConnectionWatcher.currentDeviceID, categoryBox.currentPresetID, { name: nameField.text })
        }).then(function (ok) {
            if (!ok)
                throw new Error("internal-error")
            overlay.close()
        }).catch(function (e) {
            overlay.close()
            alert.titleText = "Save Failed"
            alert.descriptionText = e && e.message ? e.message : String(e)
            return alert.launch()
        })
    }

    spacing: 8

    DevText { text: "New Preset"; font.bold: true }
    GridLayout {
        columns: 2
        columnSpacing: 12
        DevText { text: "Name" }
        TKTextField { id: nameField; Layout.preferredWidth: 240 }
        DevText { text: "Category" }
        PresetCategoryComboBox { id: categoryBox; Layout.preferredWidth: 240 }
    }
    DevButton { text: "Save"; enabled: root.presetList !== null; onClicked: root.save() }

    AlertWindow { id: alert }
    LoadingOverlayPopup { id: overlay; type: LoadingOverlay.Type.Sharingan }
}

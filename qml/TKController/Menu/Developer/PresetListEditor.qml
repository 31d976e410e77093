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

// The preset library as a list, with renaming, removing and recalling each preset.
ColumnLayout {
    id: root

    // Looked up once, when not given: the lookup itself is not something to bind to.
    property QtObject presetList: null
    property alias categoryMask: maskBox.currentMask
    readonly property bool includesFactory: !userOnly.checked
    readonly property ListModel model: presets.model
    readonly property alias alertWindow: alert
    readonly property alias renameWindow: rename
    readonly property alias overlay: overlay
    readonly property alias userOnlyBox: userOnly

    function showAlert(title, message) {
        alert.titleText = title
        alert.descriptionText = message
        return alert.launch()
    }

    function renamePreset(id, name) {
        rename.initialText = name
        rename.field.text = name
        return rename.launch().then(function (text) {
            if (!root.presetList.setMetaData(id, { name: text }))
                return root.showAlert("Rename Failed", "internal error")
        }, function () {})
    }

    function removePreset(id) {
        if (!root.presetList.remove(id))
            return root.showAlert("Remove Failed", "internal-error")
        return Promise.resolve()
    }

    function recallPreset(id) {
        overlay.open()
        var recall = Promisify.promisify(root.presetList.recall).bind(root.presetList)
        return Timeout.wait(1000).then(function () {
            return recall(TK46ConnectionWatcher.currentDeviceID, id)
        }).then(function (ok) {
            if (!ok)
                throw new Error("internal-error")
            overlay.close()
        }).catch(function (e) {
            overlay.close()
            return root.showAlert("Recall Failed", e && e.message ? e.message : String(e))
        })
    }

    Component.onCompleted: {
        if (!presetList)
            presetList = AppServices.service("PresetList")
    }

    PresetListModel {
        id: presets
        // Keeps its place in the column's spacing.
        visible: true
        presetList: root.presetList
        categoryMask: root.categoryMask
        includesFactory: root.includesFactory
        onPresetListChanged: refresh()
    }

    spacing: 8

    RowLayout {
        spacing: 16
        PresetCategoryMaskComboBox { id: maskBox; Layout.preferredWidth: 150 }
        DevCheckBox { id: userOnly; text: "User Only" }
    }

    DevText {
        objectName: "presetListEmpty"
        text: "Empty"
        visible: presets.model.count === 0
    }

    ListView {
        id: list
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(450, contentHeight)
        visible: presets.model.count > 0
        clip: true
        spacing: 8
        model: presets.model
        add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
        remove: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 200 } }
        displaced: Transition { NumberAnimation { properties: "x,y"; duration: 200 } }
        delegate: ColumnLayout {
            id: entry
            readonly property string presetId: model.id
            readonly property var metaData: model.metaData
            width: ListView.view.width
            spacing: 2
            DevText { text: entry.metaData.name; font.bold: true }
            DevText { text: "Category: " + entry.metaData.category }
            DevText { text: "Factory: " + entry.metaData.isFactory }
            DevText { text: "Rating: " + entry.metaData.rating }
            RowLayout {
                DevText { text: entry.presetId; font.pixelSize: 12 }
                DevButton {
                    id: copyButton
                    text: copied.running ? "Copied!" : "Copy"
                    onClicked: {
                        clipboard.text = entry.presetId
                        clipboard.selectAll()
                        clipboard.copy()
                        copied.restart()
                    }
                    Timer { id: copied; interval: 1000 }
                }
            }
            RowLayout {
                DevButton { text: "Rename"; onClicked: root.renamePreset(entry.presetId, entry.metaData.name) }
                DevButton { text: "Remove"; onClicked: root.removePreset(entry.presetId) }
                DevButton { text: "Recall"; onClicked: root.recallPreset(entry.presetId) }
            }
        }
    }

    // Copies through a text editor, the one clipboard access QML offers.
    TextEdit { id: clipboard; visible: false }

    RenameWindow { id: rename }
    AlertWindow { id: alert }
    LoadingOverlayPopup { id: overlay; type: LoadingOverlay.Type.Sharingan }
}

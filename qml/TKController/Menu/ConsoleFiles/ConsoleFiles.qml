import QtCore
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import Qt.labs.settings
import QuickToolkit
import Common
import TKController
import TKController.Menu
import TKController.Shell
import TKController.Window
import TKController.Overlay
import TKController.Dialog
import "qrc:/QuickToolkit/promisify.js" as Promisify
import "qrc:/QuickToolkit/timeout.js" as Timeout

// The stored scenes ("console files" to the user) in a table of nine rows: save the mixer's
// state as a new one, load, delete and rename one, and exchange the whole list as a ".tk46"
// file.
Item {
    id: root
    objectName: "consoleFilesPage"

    // The scene list and the console-file list: the application's, looked up on completion
    // unless given (the lookup itself is not something to bind to).
    property QtObject sceneList: null
    property QtObject consoleFileList: null
    // The file dialogs, created afresh for every use. Tests give stand-ins that answer with a
    // chosen file rather than a native dialog.
    property Component importDialog: importDialogComponent
    property Component exportDialog: exportDialogComponent

    property alias selectedSceneIndex: d.selectedSceneIndex
    readonly property var selectedScene: d.selectedScene
    readonly property string deviceID: TK46ConnectionWatcher.currentDeviceID
    readonly property alias dialogFolderPath: settings.dialogFolderPath
    readonly property alias sceneModel: scenes
    readonly property alias alertWindow: alert
    readonly property alias loadConfirmWindow: loadConfirm
    readonly property alias newFileWindow: newFile
    readonly property alias renameWindow: rename
    readonly property alias replaceConfirmWindow: replaceConfirm
    readonly property alias overlay: overlay

    QtObject {
        id: d
        property int selectedSceneIndex: -1
        readonly property var selectedScene: {
            if (selectedSceneIndex < 0 || selectedSceneIndex >= scenes.model.count)
                return null
            var row = scenes.model.get(selectedSceneIndex)
            return row.status === BasicSceneListModel.SlotStatus.Occupied ? row.metaData : null
        }
        readonly property url exportTempPath:
            StandardPaths.writableLocation(StandardPaths.AppDataLocation) + "/temp/export"
    }

    Settings {
        id: settings
        category: "ConsoleFiles"
        property url dialogFolderPath: StandardPaths.writableLocation(StandardPaths.DownloadLocation)
    }

    function handleError(error) {
        var message = error instanceof Error ? error.message : error
        if (message === "user-rejected")
            return
        var failure = root.consoleFileList ? root.consoleFileList.lastFailure : ""
        if (message === "dialog-unavailable") {
            alert.titleText = DialogSupport.unavailableTitle()
            alert.descriptionText = DialogSupport.unavailableDescription(error)
        } else if (message === "backend-import-failed") {
            alert.titleText = qsTr("Failed to import the ConsoleFiles")
            alert.descriptionText = FileFailureText.importFailure(failure, qsTr("This is not a console file."))
        } else if (message === "backend-export-failed") {
            alert.titleText = qsTr("Failed to export the ConsoleFiles")
            alert.descriptionText = FileFailureText.exportFailure(failure)
        } else {
            alert.titleText = String(error)
            alert.descriptionText = ""
        }
        alert.launch()
    }

    // The file the user chose in a dialog of `launcher` (see DialogLauncher.chooseFile), its
    // folder kept for the next dialog.
    function chooseFile(launcher, suffix) {
        return launcher.chooseFile(suffix).then(function (url) {
            settings.dialogFolderPath = NewPath.fromUrl(url).parent.url
            return url
        })
    }

    function processImport() {
        var importFile = Promisify.promisify(root.consoleFileList.importFile).bind(root.consoleFileList)
        return chooseFile(importLauncher, "").then(function (url) {
            overlay.open()
            return Timeout.wait(1000).then(function () { return importFile(url) })
        }).then(function (ok) {
            overlay.close()
            if (!ok)
                throw new Error("backend-import-failed")
            d.selectedSceneIndex = -1
        }).catch(function (e) {
            overlay.close()
            console.warn("[ConsoleFiles::processImport] >>> error:", e)
            root.handleError(e)
        })
    }

    function processExport() {
        var exportFile = Promisify.promisify(root.consoleFileList.exportFile).bind(root.consoleFileList)
        return chooseFile(exportLauncher, "tk46").then(function (url) {
            return replaceConfirm.askFor(url)
        }).then(function (url) {
            overlay.open()
            return Timeout.wait(1000).then(function () { return exportFile(url) })
        }).then(function (ok) {
            overlay.close()
            if (!ok)
                throw new Error("backend-export-failed")
        }).catch(function (e) {
            overlay.close()
            console.warn("[ConsoleFiles::processExport] >>> error:", e)
            root.handleError(e)
        })
    }

    function processLoad() {
        var index = d.selectedSceneIndex
        var recall = Promisify.promisify(root.sceneList.recall).bind(root.sceneList)
        return loadConfirm.launch().then(function () {
            overlay.open()
            return recall(root.deviceID, index)
        }, function () {
            loadConfirm.close()
            throw new Error("user-rejected")
        }).then(function (ok) {
            overlay.close()
            loadConfirm.close()
            if (!ok)
                throw new Error("backend-recall-failed")
            TKApplication.soundSettingsMode = "detail"
        }).catch(function (e) {
            overlay.close()
            loadConfirm.close()
            console.warn("[loading scene flow] >>> error:", e)
            root.handleError(e)
        })
    }

    // At once and without a question: a scene is quickly saved again.
    function processDelete() {
        root.sceneList.remove(d.selectedSceneIndex)
        d.selectedSceneIndex = -1
    }

    function processRename() {
        var index = d.selectedSceneIndex
        rename.initialText = d.selectedScene ? d.selectedScene.name : ""
        return rename.launch().then(function (text) {
            root.sceneList.setMetaData(index, { name: text })
        }, function () {})
    }

    function processNew() {
        var save = Promisify.promisify(root.sceneList.save).bind(root.sceneList)
        return newFile.launch().then(function (text) {
            overlay.open()
            return save(root.deviceID, { name: text })
        }, function () {
            throw new Error("user-rejected")
        }).then(function (ok) {
            overlay.close()
            if (!ok)
                throw new Error("backend-save-failed")
        }).catch(function (e) {
            overlay.close()
            root.handleError(e)
        })
    }

    Component.onCompleted: {
        if (!sceneList)
            sceneList = AppServices.service("SceneList")
        if (!consoleFileList)
            consoleFileList = AppServices.service("ConsoleFileList")
        var temp = NewPath.fromUrl(d.exportTempPath)
        if (temp !== null)
            temp.mkdir()
    }

    SceneListModel {
        id: scenes
        target: root.sceneList
    }

    ColumnLayout {
        x: 60
        y: 90
        width: root.width - 120
        spacing: 20

        RowLayout {
            spacing: 12
            BasicOutlineButton {
                id: importButton
                objectName: "importButton"
                Layout.preferredWidth: 150
                text: qsTr("Import")
                enabled: root.consoleFileList !== null
                onClicked: root.processImport()
            }
            BasicOutlineButton {
                id: exportButton
                objectName: "exportButton"
                Layout.preferredWidth: 150
                text: qsTr("Export")
                enabled: root.consoleFileList !== null
                onClicked: root.processExport()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 450

            ListView {
                id: table
                objectName: "sceneTable"
                anchors.fill: parent
                interactive: false
                spacing: 2
                model: scenes.model
                add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
                remove: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 200 } }
                displaced: Transition { NumberAnimation { properties: "x,y"; duration: 200 } }
                // A row is one button whose look follows its slot, not a loader of three: the
                // page is made in the background, and a loader's making inside a row would join
                // that making and could still be running when the row goes with a model change.
                delegate: TableRowButton {
                    id: row
                    required property int index
                    required property int status
                    required property var metaData
                    readonly property bool occupied: status === BasicSceneListModel.SlotStatus.Occupied
                    readonly property bool newSlot: status === BasicSceneListModel.SlotStatus.New
                    objectName: "sceneRow" + index
                    width: ListView.view.width
                    text: occupied ? metaData.name : newSlot ? qsTr("+ New Console File") : ""
                    checkable: occupied
                    autoExclusive: occupied
                    checked: occupied && index === d.selectedSceneIndex
                    // An empty slot is a plain row: nothing to press, shown at full strength.
                    enabled: occupied || (newSlot && root.sceneList !== null)
                    opacity: enabled || !newSlot ? 1 : 0.4
                    onClicked: {
                        if (newSlot) {
                            root.processNew()
                            return
                        }
                        d.selectedSceneIndex = index
                        checked = Qt.binding(function () { return row.occupied && row.index === d.selectedSceneIndex })
                    }
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 12
            BasicOutlineButton {
                objectName: "loadButton"
                text: qsTr("Load")
                enabled: d.selectedScene !== null
                onClicked: root.processLoad()
            }
            BasicOutlineButton {
                objectName: "deleteButton"
                text: qsTr("Delete")
                enabled: d.selectedScene !== null
                onClicked: root.processDelete()
            }
            BasicOutlineButton {
                objectName: "renameButton"
                text: qsTr("Rename")
                enabled: d.selectedScene !== null
                onClicked: root.processRename()
            }
        }
    }

    DialogLauncher {
        id: importLauncher
        dialogComponent: root.importDialog
        qtFileDialog: true
    }
    DialogLauncher {
        id: exportLauncher
        dialogComponent: root.exportDialog
        qtFileDialog: true
    }
    Component {
        id: importDialogComponent
        FileDialog {
            title: qsTr("Import Console Files")
            nameFilters: ["TK File (*.tk46)"]
            fileMode: FileDialog.OpenFile
            currentFolder: settings.dialogFolderPath
        }
    }
    Component {
        id: exportDialogComponent
        FileDialog {
            title: qsTr("Export Console Files")
            nameFilters: ["TK File (*.tk46)"]
            fileMode: FileDialog.SaveFile
            currentFolder: settings.dialogFolderPath
        }
    }

    ConfirmWindow {
        id: loadConfirm
        objectName: "loadConfirmWindow"
        titleText: qsTr("Load the selected file?")
        descriptionText: qsTr("It will overwrite the configuration of your TK and the app will be switched to the Detail mode.")
        okText: qsTr("YES")
        cancelText: qsTr("Cancel")
    }
    TextEditWindow {
        id: newFile
        objectName: "newFileWindow"
        titleText: qsTr("New Console File")
        acceptText: qsTr("Add")
        maximumLength: 20
    }
    RenameWindow {
        id: rename
        objectName: "renameWindow"
        maximumLength: 20
    }
    ReplaceConfirmWindow {
        id: replaceConfirm
        objectName: "replaceConfirmWindow"
    }
    AlertWindow {
        id: alert
        objectName: "alertWindow"
    }
    LoadingOverlayPopup {
        id: overlay
        type: LoadingOverlay.Type.Sharingan
    }
}

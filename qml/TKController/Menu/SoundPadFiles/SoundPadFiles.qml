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
import TKController.SoundPad
import "qrc:/QuickToolkit/promisify.js" as Promisify
import "qrc:/QuickToolkit/timeout.js" as Timeout

// The sound-pad files in a table of nine rows: save the mixer's six pads (settings and
// sounds) as a new file, load one back, delete and rename one, and exchange the whole set as
// a ".tk46pad" pack.
Item {
    id: root
    objectName: "soundPadFilesPage"

    // The pad-sound store and the sample synchroniser: the application's, looked up on
    // completion unless given (the lookup itself is not something to bind to).
    property QtObject padSounds: null
    property QtObject synchronizer: null
    // The page's own sound-pad file list, made on completion unless given.
    property QtObject fileList: null
    // The file dialogs, created afresh for every use. Tests give stand-ins that answer with a
    // chosen file rather than a native dialog.
    property Component importDialog: importDialogComponent
    property Component exportDialog: exportDialogComponent

    property alias selectedSceneIndex: d.selectedSceneIndex
    readonly property var selectedScene: d.selectedScene
    readonly property string deviceID: TK46ConnectionWatcher.currentDeviceID
    // Pads may be saved and loaded while no mixer is online or the mixer's pads are idle.
    readonly property bool padIdle: !TK46ConnectionWatcher.online || padStatus.idle
    readonly property bool padEditEnabled: padIdle
    readonly property alias dialogFolderPath: settings.dialogFolderPath
    readonly property alias fileModel: files
    readonly property alias alertWindow: alert
    readonly property alias loadConfirmWindow: loadConfirm
    readonly property alias newFileWindow: newFile
    readonly property alias renameWindow: rename
    readonly property alias replaceConfirmWindow: replaceConfirm
    readonly property alias overlay: overlay
    readonly property alias busyCover: busyCover

    QtObject {
        id: d
        property int selectedSceneIndex: -1
        readonly property var selectedScene: {
            if (selectedSceneIndex < 0 || selectedSceneIndex >= files.model.count)
                return null
            var row = files.model.get(selectedSceneIndex)
            return row.status === SoundPadFileListModel.SlotStatus.Occupied ? row.metaData : null
        }
        readonly property url appData: StandardPaths.writableLocation(StandardPaths.AppDataLocation)
        readonly property url soundPadFileFolder: appData + "/SoundPadFile"
        readonly property url exportTempPath: appData + "/temp/export"
        // Whether this page asked for the edit authority and has not given it back yet.
        property bool holdsAuthority: false
    }

    Settings {
        id: settings
        category: "SoundPadFiles"
        property url dialogFolderPath: StandardPaths.writableLocation(StandardPaths.DownloadLocation)
    }

    PadStatusWatcher { id: padStatus }

    onPadEditEnabledChanged: {
        if (padEditEnabled)
            return
        // The mixer got busy with its pads: nothing may be loaded or saved now.
        if (loadConfirm.opened)
            loadConfirm.rejected()
        if (newFile.opened)
            newFile.cancel()
    }

    function handleError(error) {
        var message = error instanceof Error ? error.message : error
        if (message === "user-rejected")
            return
        var failure = root.fileList ? root.fileList.lastFailure : ""
        if (message === "dialog-unavailable") {
            alert.titleText = DialogSupport.unavailableTitle()
            alert.descriptionText = DialogSupport.unavailableDescription(error)
        } else if (message === "backend-import-failed") {
            alert.titleText = qsTr("Failed to import the Sound Pad Files")
            alert.descriptionText = FileFailureText.importFailure(failure, qsTr("This is not a sound pad file."))
        } else if (message === "backend-export-failed") {
            alert.titleText = qsTr("Failed to export the Sound Pad Files")
            alert.descriptionText = FileFailureText.exportFailure(failure)
        } else {
            alert.titleText = String(error)
            alert.descriptionText = ""
        }
        alert.launch()
    }

    function requestAuthority() {
        if (!root.synchronizer)
            return Promise.resolve(true)
        d.holdsAuthority = true
        return Promisify.promisify(root.synchronizer.getEditAuthorityRequest).call(root.synchronizer)
    }

    function releaseAuthority() {
        if (!d.holdsAuthority)
            return
        d.holdsAuthority = false
        if (root.synchronizer)
            root.synchronizer.releaseEditAuthorityRequest()
    }

    // The file the user chose in a dialog of `launcher` (see DialogLauncher.chooseFile), its
    // folder kept for the next dialog.
    function chooseFile(launcher, suffix) {
        return launcher.chooseFile(suffix).then(function (url) {
            settings.dialogFolderPath = NewPath.fromUrl(url).parent.url
            return url
        })
    }

    function processNew() {
        var add = Promisify.promisify(root.fileList.addSoundPadFileData).bind(root.fileList)
        return newFile.launch().then(function (text) {
            overlay.open()
            return root.requestAuthority().then(function (granted) {
                if (!granted)
                    throw new Error("device-sync-failed")
                var sounds = []
                for (var i = 0; i < 6; ++i)
                    sounds.push(root.padSounds.fetch(i))
                return add(root.deviceID, text, sounds)
            })
        }, function () {
            throw new Error("user-rejected")
        }).then(function (ok) {
            if (!ok)
                throw new Error("backend-save-failed")
            root.releaseAuthority()
            overlay.close()
        }).catch(function (e) {
            root.releaseAuthority()
            overlay.close()
            root.handleError(e)
        })
    }

    function processLoad() {
        var index = d.selectedSceneIndex
        var recall = Promisify.promisify(root.fileList.recall).bind(root.fileList)
        return loadConfirm.launch().then(function () {
            overlay.open()
            return root.requestAuthority()
        }, function () {
            loadConfirm.close()
            throw new Error("user-rejected")
        }).then(function (granted) {
            if (!granted)
                throw new Error("device-sync-failed")
            return recall(index, root.deviceID)
        }).then(function (ok) {
            if (!ok)
                throw new Error("backend-recall-failed")
            // Pad i gets sound i, an empty one included, so that no sound lands on another
            // pad; the synchroniser then brings the mixer in step with the store.
            var sounds = root.fileList.soundDataList(index)
            if (sounds.length !== 6)
                throw new Error("backend-recall-failed")
            for (var i = 0; i < sounds.length; ++i) {
                if (!root.padSounds.apply(i, sounds[i]))
                    throw new Error("failed to write.")
            }
            root.releaseAuthority()
            overlay.close()
            loadConfirm.close()
        }).catch(function (e) {
            root.releaseAuthority()
            overlay.close()
            loadConfirm.close()
            root.handleError(e)
        })
    }

    // At once and without a question, as for the scenes.
    function processDelete() {
        var remove = Promisify.promisify(root.fileList.removeSoundPadFileData).bind(root.fileList)
        return remove(d.selectedSceneIndex).then(function (ok) {
            if (!ok)
                throw new Error("backend-remove-failed")
            d.selectedSceneIndex = -1
        }).catch(function (e) {
            root.handleError(e)
        })
    }

    function processRename() {
        var index = d.selectedSceneIndex
        rename.initialText = d.selectedScene ? d.selectedScene.name : ""
        return rename.launch().then(function (text) {
            root.fileList.renameTitle(index, text)
        }, function () {})
    }

    function processImport() {
        var importFile = Promisify.promisify(root.fileList.importFile).bind(root.fileList)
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
            root.handleError(e)
        })
    }

    function processExport() {
        var exportFile = Promisify.promisify(root.fileList.exportFile).bind(root.fileList)
        return chooseFile(exportLauncher, "tk46pad").then(function (url) {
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
            root.handleError(e)
        })
    }

    Component.onCompleted: {
        if (!padSounds)
            padSounds = AppServices.service("PadSoundDataList")
        if (!synchronizer)
            synchronizer = AppServices.service("AudioSampleSynchronizerAPI")
        for (var folder of [d.soundPadFileFolder, d.exportTempPath]) {
            var path = NewPath.fromUrl(folder)
            if (path !== null)
                path.mkdir()
        }
        if (fileList)
            return
        var list = AppServices.create("SoundPadFileDataList", root)
        var dir = NewPath.fromUrl(d.soundPadFileFolder)
        if (list && dir !== null)
            list.soundPadFileDir = dir.filePath
        fileList = list
    }

    SoundPadFileListModel {
        id: files
        target: root.fileList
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
                enabled: root.fileList !== null
                onClicked: root.processImport()
            }
            BasicOutlineButton {
                id: exportButton
                objectName: "exportButton"
                Layout.preferredWidth: 150
                text: qsTr("Export")
                enabled: root.fileList !== null
                onClicked: root.processExport()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 450

            ListView {
                objectName: "fileTable"
                anchors.fill: parent
                interactive: false
                spacing: 2
                model: files.model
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
                    readonly property bool occupied: status === SoundPadFileListModel.SlotStatus.Occupied
                    readonly property bool newSlot: status === SoundPadFileListModel.SlotStatus.New
                    objectName: "fileRow" + index
                    width: ListView.view.width
                    text: occupied ? metaData.name : newSlot ? qsTr("+ New Sound Pad File") : ""
                    checkable: occupied
                    autoExclusive: occupied
                    checked: occupied && index === d.selectedSceneIndex
                    // An empty slot is a plain row: nothing to press, shown at full strength.
                    enabled: occupied || (newSlot && root.fileList !== null)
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

    // While the mixer plays, records or moves pad sounds, the page waits for it.
    LoadingOverlay {
        id: busyCover
        anchors.fill: parent
        type: LoadingOverlay.Type.Sharingan
        visible: TK46ConnectionWatcher.online && !root.padIdle && !overlay.opened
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
            title: qsTr("Import Sound Pad Files")
            nameFilters: ["TK File (*.tk46pad)"]
            fileMode: FileDialog.OpenFile
            currentFolder: settings.dialogFolderPath
        }
    }
    Component {
        id: exportDialogComponent
        FileDialog {
            title: qsTr("Export Sound Pad Files")
            nameFilters: ["TK File (*.tk46pad)"]
            fileMode: FileDialog.SaveFile
            currentFolder: settings.dialogFolderPath
        }
    }

    ConfirmWindow {
        id: loadConfirm
        objectName: "loadConfirmWindow"
        titleText: qsTr("Load the selected file?")
        descriptionText: qsTr("It will overwrite the configuration of your TK.")
        okText: qsTr("YES")
        cancelText: qsTr("Cancel")
    }
    TextEditWindow {
        id: newFile
        objectName: "newFileWindow"
        titleText: qsTr("New Sound Pad File")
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
    // The mixer went while this page held the edit authority: what it wrote stays in the
    // store and goes to the mixer at the next connection.
    Connections {
        target: d.holdsAuthority ? root.synchronizer : null
        ignoreUnknownSignals: true
        function onEditAuthorityLostSignal() {
            alert.titleText = root.synchronizer.authorityLostMessage()
            alert.descriptionText = ""
            alert.launch()
        }
    }
    LoadingOverlayPopup {
        id: overlay
        type: LoadingOverlay.Type.Sharingan
    }
}

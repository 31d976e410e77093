import QtQuick
import QtTest
import ruvaka.rqframework
import TKController
import TKController.Menu
import ScreensStoredModels

// The console-files and sound-pad files pages over the real lists on temporary folders, with
// file dialogs that answer at once: what the user sees when a dialog is cancelled or a write
// fails, loading a scene, and deleting a sound-pad file.
Item {
    id: top
    width: 868
    height: 720

    // What the next file dialog answers: this file, or a cancel.
    property url chosenFile
    property bool cancelChoice: false

    Component {
        id: answeringDialog
        QtObject {
            property url selectedFile: top.chosenFile
            signal accepted()
            signal rejected()
            function open() { Qt.callLater(top.cancelChoice ? rejected : accepted) }
            function close() {}
        }
    }
    Component {
        id: consolePage
        ConsoleFiles {
            width: top.width
            height: top.height
            importDialog: answeringDialog
            exportDialog: answeringDialog
        }
    }
    Component {
        id: padPage
        SoundPadFiles {
            width: top.width
            height: top.height
            importDialog: answeringDialog
            exportDialog: answeringDialog
        }
    }
    Component {
        id: padListComponent
        SoundPadFileDataList {}
    }

    function rowNames(model, Occupied, New) {
        var out = []
        for (var i = 0; i < model.count; ++i) {
            var row = model.get(i)
            out.push(row.status === Occupied ? row.metaData.name : row.status === New ? "+" : ".")
        }
        return out.join("|")
    }

    // Runs a page flow to its end.
    function finish(testCase, promise) {
        var done = { value: false }
        promise.then(function () { done.value = true })
        testCase.tryCompare(done, "value", true, 60000)
    }

    TestCase {
        name: "ConsoleFilesPage"
        when: windowShown

        function init() {
            top.cancelChoice = false
        }

        function makePage(scenes) {
            var page = createTemporaryObject(consolePage, top)
            page.sceneList = stored.makeSceneList(scenes)
            page.consoleFileList = stored.consoleFileList(page.sceneList)
            return page
        }

        function text(page) {
            return top.rowNames(page.sceneModel.model, BasicSceneListModel.SlotStatus.Occupied,
                                BasicSceneListModel.SlotStatus.New)
        }

        function test_cancelledDialogShowsAndKeepsNothing() {
            var page = makePage(2)
            var folder = page.dialogFolderPath
            var before = text(page)
            top.cancelChoice = true
            top.finish(this, page.processImport())
            top.finish(this, page.processExport())
            verify(!page.alertWindow.opened)
            verify(!page.overlay.opened)
            compare(page.dialogFolderPath, folder)
            compare(text(page), before)
        }

        function test_failedExportAlertsWithTheError() {
            var page = makePage(1)
            top.chosenFile = "file:///proc/no-such-folder/scenes.tk46"
            top.finish(this, page.processExport())
            tryCompare(page.alertWindow, "opened", true)
            compare(page.alertWindow.titleText, "Error: backend-export-failed")
            compare(page.alertWindow.descriptionText, "")
            page.alertWindow.accept()
        }

        function test_loadRecallsAndSwitchesToDetailMode() {
            var page = makePage(2)
            var mode = TKApplication.soundSettingsMode
            TKApplication.soundSettingsMode = "simple"
            page.selectedSceneIndex = 1
            var flow = page.processLoad()
            tryCompare(page.loadConfirmWindow, "opened", true)
            page.loadConfirmWindow.accepted()
            top.finish(this, flow)
            compare(TKApplication.soundSettingsMode, "detail")
            verify(!page.loadConfirmWindow.visible || !page.loadConfirmWindow.opened)
            verify(!page.alertWindow.opened)
            TKApplication.soundSettingsMode = mode
        }

        function test_deleteNeedsNoQuestion() {
            var page = makePage(3)
            page.selectedSceneIndex = 0
            page.processDelete()
            compare(page.selectedSceneIndex, -1)
            compare(page.sceneList.scenes.length, 2)
            compare(text(page), "Scene 2|Scene 3|+|.|.|.|.|.|.")
        }
    }

    TestCase {
        name: "SoundPadFilesPage"
        when: windowShown

        function init() {
            top.cancelChoice = false
        }

        function makePage(files) {
            var page = createTemporaryObject(padPage, top)
            page.fileList = createTemporaryObject(padListComponent, top,
                                                  { soundPadFileDir: stored.makeSoundPadFolder(files) })
            return page
        }

        function text(page) {
            return top.rowNames(page.fileModel.model, SoundPadFileListModel.SlotStatus.Occupied,
                                SoundPadFileListModel.SlotStatus.New)
        }

        function test_noFilesOffersOnlyANewOne() {
            var page = makePage(0)
            compare(text(page), "+|.|.|.|.|.|.|.|.")
            compare(page.selectedScene, null)
            page.selectedSceneIndex = 0
            compare(page.selectedScene, null, "the New row is no file to load")
        }

        function test_deleteTheThirdOfFive() {
            var page = makePage(5)
            var names = page.fileList.soundPadFileDataList.map(function (f) { return f.name })
            page.selectedSceneIndex = 2
            top.finish(this, page.processDelete())
            compare(page.selectedSceneIndex, -1)
            names.splice(2, 1)
            compare(text(page), names.join("|") + "|+|.|.|.|.")
        }

        function test_failedExportAlertsWithTheError() {
            var page = makePage(1)
            top.chosenFile = "file:///proc/no-such-folder/pads.tk46pad"
            top.finish(this, page.processExport())
            tryCompare(page.alertWindow, "opened", true)
            compare(page.alertWindow.titleText, "Error: backend-export-failed")
            page.alertWindow.accept()
        }

        // The mixer starts moving a pad sound while the load question is open: the question
        // goes, nothing is loaded, and the page waits under the busy cover until the pads are
        // idle again.
        function test_busyMixerEndsTheLoadQuestion() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true, 60000)
            var device = TK46ConnectionWatcher.currentDeviceID
            world.setIndex(device, RQParamID.SNDPD_STATE, 1)
            var page = makePage(1)
            tryCompare(page, "padEditEnabled", true, 60000)
            verify(!page.busyCover.visible)
            page.selectedSceneIndex = 0
            var flow = page.processLoad()
            tryCompare(page.loadConfirmWindow, "opened", true)
            // Uploading to pad 2.
            world.setIndex(device, RQParamID.SNDPD_STATE, (1 << 8) | 4)
            tryCompare(page, "padEditEnabled", false, 60000)
            top.finish(this, flow)
            verify(!page.loadConfirmWindow.opened)
            verify(!page.overlay.opened)
            verify(!page.alertWindow.opened)
            verify(page.busyCover.visible)
            world.setIndex(device, RQParamID.SNDPD_STATE, 1)
            tryCompare(page.busyCover, "visible", false, 60000)
            world.reset(false)
        }

        // The mixer refuses the sound pads' edit authority: the load says so, writes no pad,
        // and gives the authority back.
        function test_refusedAuthorityLoadsNothing() {
            var page = makePage(1)
            page.padSounds = createTemporaryQmlObject(
                "import QtQml; QtObject { property int writes: 0; function apply(pad, sound) { writes++; return true } }", top)
            page.synchronizer = createTemporaryQmlObject(
                "import QtQml; QtObject { property int released: 0;" +
                " function getEditAuthorityRequest(callback) { callback(null, false) }" +
                " function releaseEditAuthorityRequest() { released++ } }", top)
            page.selectedSceneIndex = 0
            var flow = page.processLoad()
            tryCompare(page.loadConfirmWindow, "opened", true, 60000)
            page.loadConfirmWindow.accepted()
            top.finish(this, flow)
            tryCompare(page.alertWindow, "opened", true, 60000)
            compare(page.alertWindow.titleText, "Error: device-sync-failed")
            compare(page.padSounds.writes, 0)
            compare(page.synchronizer.released, 1)
            page.alertWindow.accept()
        }

        function test_cancelledImportKeepsTheFiles() {
            var page = makePage(2)
            var before = text(page)
            top.cancelChoice = true
            top.finish(this, page.processImport())
            verify(!page.alertWindow.opened)
            compare(text(page), before)
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtTest
import ruvaka.rqframework
import QuickToolkit
import TKController
import TKController.Dialog
import TKController.Menu
import ScreensStoredModels

// The console-files and sound-pad files pages over the real lists on temporary folders: their
// real file dialogs, worked as a user does, and dialogs that answer at once where a case needs
// a scripted answer (a cancel, a write that fails), loading a scene, and deleting a sound-pad
// file.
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
        id: realConsolePage
        ConsoleFiles { width: top.width; height: top.height }
    }
    Component {
        id: realPadPage
        SoundPadFiles { width: top.width; height: top.height }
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

        // The alert says in a sentence why the file was refused or not written.
        function test_failureAlerts_data() {
            return [
                { tag: "export into no folder", step: "processExport", file: "file:///proc/no-such-folder/scenes.tk46",
                  title: "Failed to export the ConsoleFiles",
                  description: "The file could not be written: the folder does not exist." },
                { tag: "import of a text file", step: "processImport",
                  file: world.writeTestFile("notes.tk46", "just text"),
                  title: "Failed to import the ConsoleFiles", description: "This is not a console file." },
            ]
        }
        function test_failureAlerts(data) {
            var page = makePage(1)
            top.chosenFile = data.file
            top.finish(this, page[data.step]())
            tryCompare(page.alertWindow, "opened", true)
            compare(page.alertWindow.titleText, data.title)
            compare(page.alertWindow.descriptionText, data.description)
            page.alertWindow.accept()
            compare(page.sceneList.scenes.length, 1)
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

        function test_failureAlerts_data() {
            return [
                { tag: "export into no folder", step: "processExport", file: "file:///proc/no-such-folder/pads.tk46pad",
                  title: "Failed to export the Sound Pad Files",
                  description: "The file could not be written: the folder does not exist." },
                { tag: "import of a text file", step: "processImport",
                  file: world.writeTestFile("notes.tk46pad", "just text"),
                  title: "Failed to import the Sound Pad Files", description: "This is not a sound pad file." },
            ]
        }
        function test_failureAlerts(data) {
            var page = makePage(1)
            top.chosenFile = data.file
            top.finish(this, page[data.step]())
            tryCompare(page.alertWindow, "opened", true)
            compare(page.alertWindow.titleText, data.title)
            compare(page.alertWindow.descriptionText, data.description)
            page.alertWindow.accept()
            compare(page.fileList.soundPadFileDataList.length, 1)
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

    QtFileDialogUser { id: dialogUser }

    // Each page's own dialogs, as Qt shows them under the test platform, worked by typing and
    // clicking. Each test starts the dialogs in a fresh folder.
    TestCase {
        name: "RealFileDialogs"
        when: windowShown

        property string folder: ""
        property url realImplementation

        function initTestCase() {
            realImplementation = DialogSupport.fileDialogImplementation
        }
        function cleanup() {
            DialogSupport.fileDialogImplementation = realImplementation
        }

        function init() {
            dialogUser.testCase = this
            var file = stored.temporaryFile("start")
            folder = NewPath.fromUrl(file).parent.filePath
            for (var page of ["ConsoleFiles", "SoundPadFiles"])
                world.setSetting(page + "/dialogFolderPath", NewPath.fromPath(folder).url)
        }
        function path(name) { return folder + "/" + name }
        function exists(name) { return NewPath.fromPath(path(name)).exists() }

        function makeConsolePage(scenes) {
            var page = createTemporaryObject(realConsolePage, top)
            page.sceneList = stored.makeSceneList(scenes)
            page.consoleFileList = stored.consoleFileList(page.sceneList)
            return page
        }
        function makePadPage(files) {
            var page = createTemporaryObject(realPadPage, top)
            page.fileList = createTemporaryObject(padListComponent, top,
                                                  { soundPadFileDir: stored.makeSoundPadFolder(files) })
            return page
        }

        // A typed name without a suffix gets ".tk46"; the same name again asks before
        // replacing the file, and only a yes replaces it.
        function test_consoleExportTypedNameAndReplace() {
            var page = makeConsolePage(2)
            var flow = page.processExport()
            dialogUser.typeAndAccept("myshow")
            top.finish(this, flow)
            verify(!page.alertWindow.opened, page.alertWindow.titleText + " " + page.alertWindow.descriptionText)
            verify(exists("myshow.tk46"), "myshow.tk46 written")
            compare(String(page.dialogFolderPath), String(NewPath.fromPath(folder).url))

            var kept = world.writeTestFile("kept.tk46", "kept")
            world.setSetting("ConsoleFiles/dialogFolderPath", NewPath.fromUrl(kept).parent.url)
            page = makeConsolePage(1)
            for (var answer of [false, true]) {
                flow = page.processExport()
                dialogUser.typeAndAccept("kept")
                tryCompare(page.replaceConfirmWindow, "opened", true, 60000)
                verify(page.replaceConfirmWindow.descriptionText.indexOf("kept.tk46") >= 0)
                if (answer)
                    page.replaceConfirmWindow.accepted()
                else
                    page.replaceConfirmWindow.rejected()
                top.finish(this, flow)
                verify(!page.alertWindow.opened)
                compare(NewPath.fromUrl(kept).readText() === "kept", !answer, answer ? "replaced" : "kept")
            }
        }

        function test_consoleImportPicksAListedFile() {
            var exporting = makeConsolePage(2)
            var done = { ok: false }
            exporting.consoleFileList.exportFile(NewPath.fromPath(path("two.tk46")).url,
                                                 function (e, ok) { done.ok = ok })
            verify(done.ok)
            var page = makeConsolePage(3)
            var flow = page.processImport()
            dialogUser.pickAndAccept("two.tk46")
            top.finish(this, flow)
            verify(!page.alertWindow.opened)
            tryVerify(function () { return page.sceneList.scenes.length === 2 }, 60000)
        }

        function test_padExportTypedNameThenImportIt() {
            var page = makePadPage(2)
            var names = page.fileList.soundPadFileDataList.map(function (f) { return f.name })
            var flow = page.processExport()
            dialogUser.typeAndAccept("mypads")
            top.finish(this, flow)
            verify(!page.alertWindow.opened, page.alertWindow.descriptionText)
            verify(exists("mypads.tk46pad"), "mypads.tk46pad written")

            var other = makePadPage(0)
            flow = other.processImport()
            dialogUser.pickAndAccept("mypads.tk46pad")
            top.finish(this, flow)
            verify(!other.alertWindow.opened, other.alertWindow.descriptionText)
            compare(other.fileList.soundPadFileDataList.map(function (f) { return f.name }), names)
        }

        // Without a module Qt's dialog needs, no dialog is opened (Qt would crash): the page
        // names what is missing and goes on.
        function test_missingModuleIsAnAlert() {
            DialogSupport.fileDialogImplementation = Qt.resolvedUrl("data/MissingModuleDialog.qml")
            for (var page of [makeConsolePage(1), makePadPage(1)]) {
                for (var step of ["processExport", "processImport"]) {
                    top.finish(this, page[step]())
                    tryCompare(page.alertWindow, "opened", true, 60000)
                    compare(page.alertWindow.titleText, "The file dialog cannot be opened.")
                    compare(page.alertWindow.descriptionText,
                            "The Qt module Qt.labs.nosuchmodule is not installed; install the package qml6-module-qt-labs-nosuchmodule.")
                    page.alertWindow.accept()
                    tryCompare(page.alertWindow, "opened", false, 60000)
                }
            }
            DialogSupport.fileDialogImplementation = realImplementation
            verify(DialogSupport.fileDialogMissing() === "", "Qt's own dialog loads here")
        }
    }
}

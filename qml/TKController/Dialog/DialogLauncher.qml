import QtQuick
import QuickToolkit

// Creates its dialog anew on each launch (a file dialog then honours its start folder) and
// keeps at most one alive.
Item {
    id: root

    property Component dialogComponent
    property QtObject dialog: null
    // The dialog is Qt's FileDialog: Qt's own QML for it is checked before it opens, since Qt
    // crashes opening it when that QML cannot load.
    property bool qtFileDialog: false

    // Resolves on the dialog's accepted() with its argument, rejects on rejected(). A dialog
    // that cannot be shown rejects with an Error "dialog-unavailable" whose `missing` tells
    // what is missing.
    function launch() {
        exit()
        if (!dialogComponent)
            return Promise.reject(unavailable("no dialog component"))
        var missing = qtFileDialog ? DialogSupport.fileDialogMissing() : ""
        if (missing !== "")
            return Promise.reject(unavailable(missing))
        var d = dialogComponent.createObject(root)
        if (!d) {
            console.warn("[DialogLauncher] the dialog was not created:", dialogComponent.errorString())
            return Promise.reject(unavailable(dialogComponent.errorString()))
        }
        dialog = d
        return new Promise(function (resolve, reject) {
            d.accepted.connect(function () { resolve(arguments[0]) })
            d.rejected.connect(function () { reject() })
            d.open()
        })
    }

    // Launches the dialog and resolves with chosenFile(suffix); a cancel, or an accept with
    // nothing chosen, rejects with Error("user-rejected"), a dialog that cannot be shown with
    // Error("dialog-unavailable").
    function chooseFile(suffix) {
        return launch().then(function () {
            var url = chosenFile(suffix)
            exit()
            if (url === "")
                throw new Error("user-rejected")
            return url
        }, function (e) {
            exit()
            throw e instanceof Error && e.message === "dialog-unavailable" ? e : new Error("user-rejected")
        })
    }

    function unavailable(missing) {
        var error = new Error("dialog-unavailable")
        error.missing = missing
        return error
    }

    // The file the user chose as a local file URL, or "" when there is none. Qt's own dialog
    // gives a typed name as a bare path (no "file:"), which nothing downstream reads as a
    // file; `suffix` ("tk46") is added when the chosen name has none.
    function chosenFile(suffix) {
        if (!dialog)
            return ""
        var text = String(dialog.selectedFile)
        if (text === "")
            return ""
        var path = null
        if (/^[A-Za-z][A-Za-z0-9+.-]*:/.test(text)) {
            path = NewPath.fromUrl(dialog.selectedFile)
        } else {
            var name = decodeURIComponent(text)
            if (name.charAt(0) === "/") {
                path = NewPath.fromPath(name)
            } else {
                var folder = NewPath.fromUrl(dialog.currentFolder)
                path = folder && folder.filePath !== "" ? folder.joinpath([name]) : null
            }
        }
        if (!path || path.filePath === "" || path.name === "" || path.isDir)
            return ""
        if (suffix && path.suffix === "" && path.parent)
            path = path.parent.joinpath([path.name + "." + suffix])
        return String(path.url)
    }

    function exit() {
        if (!dialog)
            return
        var d = dialog
        dialog = null
        d.close()
        d.destroy()
    }
}

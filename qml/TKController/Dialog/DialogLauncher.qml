import QtQuick

// Creates its dialog anew on each launch (a file dialog then honours its start folder) and
// keeps at most one alive.
Item {
    id: root

    property Component dialogComponent
    property QtObject dialog: null

    // Resolves on the dialog's accepted() with its argument, rejects on rejected().
    function launch() {
        exit()
        if (!dialogComponent)
            return Promise.reject(new Error("no dialog component"))
        var d = dialogComponent.createObject(root)
        if (!d)
            return Promise.reject(new Error(dialogComponent.errorString()))
        dialog = d
        return new Promise(function (resolve, reject) {
            d.accepted.connect(function () { resolve(arguments[0]) })
            d.rejected.connect(function () { reject() })
            d.open()
        })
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

import QtQuick
import QuickToolkit

// Asks before an export writes over a file that is already there.
ConfirmWindow {
    id: root

    titleText: qsTr("Replace the existing file?")
    okText: qsTr("Replace")
    cancelText: qsTr("Cancel")

    // Resolves with url when nothing is there or the user agrees; rejects with
    // Error("user-rejected") otherwise.
    function askFor(url) {
        var path = NewPath.fromUrl(url)
        if (!path || !path.exists())
            return Promise.resolve(url)
        root.descriptionText = qsTr("A file named “%1” is already in this folder; replacing it overwrites it.").arg(path.name)
        return root.launch().then(function () {
            root.close()
            return url
        }, function () {
            root.close()
            throw new Error("user-rejected")
        })
    }
}

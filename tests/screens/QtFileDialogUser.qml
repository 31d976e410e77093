import QtQuick
import QtQuick.Controls

// Works Qt's own file dialog (the one Qt draws where the platform has none) as a user does:
// waits for it in the window's overlay, types a name or clicks a listed file, and presses
// its accept button.
QtObject {
    id: user

    // The TestCase whose window shows the dialog.
    property var testCase: null

    function findItem(item, match) {
        if (!item)
            return null
        if (match(item))
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var found = findItem(item.children[i], match)
            if (found)
                return found
        }
        return null
    }
    function overlay() { return testCase.Overlay.overlay }
    function named(name) {
        return findItem(overlay(), function (item) { return item.objectName === name && item.visible })
    }
    // The dialog's frame: the overlay's child that holds the file list.
    function frame() {
        var list = named("fileDialogListView")
        while (list && list.parent !== overlay())
            list = list.parent
        return list
    }

    // Waits until the dialog is there and done moving in.
    function waitShown() {
        testCase.tryVerify(function () {
            var f = frame()
            return f !== null && f.opacity === 1 && f.scale === 1
        }, 60000, "Qt's file dialog is shown")
    }
    function waitGone() {
        testCase.tryVerify(function () { return frame() === null }, 60000, "Qt's file dialog is gone")
    }

    // The accept button: "Open" in either mode (Qt 6.4 labels a save dialog's so too).
    function acceptButton() {
        return findItem(frame(), function (item) {
            return item.visible && item.clicked !== undefined && (item.text === "Open" || item.text === "Save")
        })
    }

    // Types `name` into the file name field (save mode) and presses the accept button.
    function typeAndAccept(name) {
        waitShown()
        var field = named("fileNameTextField")
        testCase.verify(field, "the file name field")
        field.forceActiveFocus()
        field.selectAll()
        for (var i = 0; i < name.length; ++i)
            testCase.keyClick(name.charAt(i))
        testCase.keyClick(Qt.Key_Return)
        testCase.mouseClick(acceptButton())
        waitGone()
    }

    function listed() {
        var names = []
        findItem(frame(), function (item) {
            if (item.objectName.indexOf("fileDialogDelegate") === 0)
                names.push(String(item.file))
            return false
        })
        return names.join(", ")
    }

    // Clicks the listed file called `fileName` (open mode) and presses the accept button.
    function pickAndAccept(fileName) {
        waitShown()
        var row = null
        testCase.tryVerify(function () {
            row = findItem(frame(), function (item) {
                return item.objectName.indexOf("fileDialogDelegate") === 0 && String(item.file).endsWith("/" + fileName)
            })
            return row !== null
        }, 60000, fileName + " is listed among " + listed())
        testCase.mouseClick(row)
        testCase.mouseClick(acceptButton())
        waitGone()
    }
}

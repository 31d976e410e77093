pragma Singleton
import QtQml

// Whether Qt can show its own file dialog here, and how the pages word a dialog that cannot
// open. Where the platform has no dialog of its own (a plain Linux desktop), Qt draws one in
// QML that imports modules of its own; with one of them missing, Qt 6.4 crashes on open()
// instead of failing, so the launcher asks here first.
QtObject {
    id: root

    // Qt's own file dialog document; tests point it at one that imports a missing module.
    property url fileDialogImplementation:
        "qrc:/qt-project.org/imports/QtQuick/Dialogs/quickimpl/qml/FileDialog.qml"
    // What was found per document: the missing module's name, or "" when it loads.
    property var checked: ({})

    // "" when Qt's file dialog loads; otherwise the module it misses (or Qt's error text).
    function fileDialogMissing() {
        var key = String(fileDialogImplementation)
        if (checked[key] === undefined) {
            var component = Qt.createComponent(fileDialogImplementation, Component.PreferSynchronous)
            var missing = ""
            if (component.status !== Component.Ready) {
                var error = component.errorString()
                var found = /module "([^"]+)" is not installed/.exec(error)
                missing = found ? found[1] : error.trim()
                console.warn("[DialogSupport] Qt's file dialog cannot be loaded:", error)
            }
            component.destroy()
            checked[key] = missing
        }
        return checked[key]
    }

    // Debian's package of a QML module: "qml6-module-" and the module in lower case with dashes.
    function packageOf(module) {
        return "qml6-module-" + module.toLowerCase().replace(/\./g, "-")
    }

    // The alert for a launch that rejected with "dialog-unavailable" (error.missing says what).
    function unavailableTitle() {
        return qsTr("The file dialog cannot be opened.")
    }
    function unavailableDescription(error) {
        var missing = error && error.missing ? String(error.missing) : ""
        if (/^[A-Za-z_][A-Za-z0-9_.]*$/.test(missing))
            return qsTr("The Qt module %1 is not installed; install the package %2.").arg(missing).arg(packageOf(missing))
        return qsTr("The program is missing a part of Qt; the log names it.")
    }
}

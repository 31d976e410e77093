pragma Singleton
import QtQuick

// Where the rest of the program finds the firmware window: the main view's launcher
// registers itself here, and the menu calls `windowLauncher.launch()`.
QtObject {
    id: service

    // A FirmwareUpdateWindowLauncher; held as an Item since the launcher's window refers back
    // to this service.
    property Item windowLauncher: null

    // The native update API of the application's module, looked up on first use so that the
    // window also runs where that module is absent. Tests may set a stand-in.
    property QtObject updaterApi: null

    function api() {
        if (updaterApi === null) {
            try {
                updaterApi = Qt.createQmlObject(
                    "import QtQuick; import ruvaka.tk46; QtObject { property QtObject api: FirmwareUpdaterAPI }",
                    service, "FirmwareUpdateService").api
            } catch (e) {
                // The application's module is not registered.
            }
        }
        return updaterApi
    }

    // Forgets a started update whose mixer never came back, so that the next mixer plugged
    // in is treated as a fresh connection rather than the end of this update.
    function abandonUpdate() {
        var a = api()
        if (a && typeof a.clearUpdate === "function")
            a.clearUpdate()
    }
}

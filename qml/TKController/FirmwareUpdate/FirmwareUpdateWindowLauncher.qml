import QtQuick
import Qt.labs.settings
import ruvaka.rqframework
import TKController
import "FirmwareUpdateLogic.js" as FirmwareUpdateLogic
import TKController.Window

// Opens the firmware window by itself when the current mixer runs firmware older than the
// built-in update, and on demand through `launch()` (the main menu's "Firmware Update").
// The main view creates one; it registers itself with FirmwareUpdateService.
Item {
    id: root

    readonly property alias window: window
    readonly property alias updater: updater
    readonly property alias alert: alert
    readonly property alias settings: settings

    visible: false

    function launch() {
        window.open()
    }

    Settings {
        id: settings
        property bool skipFirmUpdateAlert: false
    }

    RQFirmwareUpdater {
        id: updater
        deviceID: TK46ConnectionWatcher.currentDeviceID
        onUpdateAvailableChanged: root.check()
    }

    function check() {
        if (!updater.updateAvailable)
            return
        if (!FirmwareUpdateLogic.firmwareOld(updater.updateVersion))
            return
        if (Qt.platform.os === "ios") {
            // The update cannot run there: tell the user where to run it, unless told not to.
            if (settings.skipFirmUpdateAlert)
                return
            alert.dontShowAgainChecked = false
            alert.launch().then(function () {
                settings.skipFirmUpdateAlert = alert.dontShowAgainChecked
            })
            return
        }
        window.open()
    }

    FirmwareUpdateWindow {
        id: window
        objectName: "firmwareUpdateWindow"
    }

    AlertWindow {
        id: alert
        objectName: "firmwareUpdateAlert"
        titleText: qsTr("A firmware update of the TK46 unit is required.")
        descriptionText: qsTr("Please use a computer (Windows/Mac) and the latest TK46 Controller for Mac/TK46 Controller for Windows to update TK46.")
        dontShowAgainVisible: true
    }

    Component.onCompleted: FirmwareUpdateService.windowLauncher = root
    Component.onDestruction: {
        if (FirmwareUpdateService.windowLauncher === root)
            FirmwareUpdateService.windowLauncher = null
    }
}

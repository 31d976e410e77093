import QtQuick
import TKController
import TKController.Window

// Opens the sound-check window while a mixer is connected, and says why not otherwise; the
// window closes when the mixer goes. The main view creates one; it registers itself with
// SoundCheckService.
Item {
    id: root

    readonly property alias window: window
    readonly property alias offlineAlert: offlineAlert
    // Developers may try the wizard without a mixer.
    readonly property bool offlineAllowed: TKApplication.developerMode && TKApplication.soundCheck.allowOffline

    visible: false

    function launch() {
        if (offlineAllowed || TK46ConnectionWatcher.online)
            window.open()
        else
            offlineAlert.launch()
    }

    Connections {
        target: TK46ConnectionWatcher
        function onOnlineChanged() {
            if (!TK46ConnectionWatcher.online && !root.offlineAllowed)
                window.close()
        }
    }

    SoundCheckWindow {
        id: window
        objectName: "soundCheckWindow"
    }

    AlertWindow {
        id: offlineAlert
        objectName: "soundCheckOfflineAlert"
        titleText: qsTr("Cannot be used offline")
        descriptionText: qsTr("Please connect to TK.")
    }

    Component.onCompleted: SoundCheckService.windowLauncher = root
    Component.onDestruction: {
        if (SoundCheckService.windowLauncher === root)
            SoundCheckService.windowLauncher = null
    }
}

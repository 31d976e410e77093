import QtQuick
import QtQuick.Layouts
import TKController
import TKController.Menu

// Lets the sound-check wizard run without a mixer.
ColumnLayout {
    spacing: 2
    TableRowSwitch {
        id: row
        objectName: "allowOfflineRow"
        Layout.fillWidth: true
        text: "Allow Offline"
        switchControl.checked: TKApplication.soundCheck.allowOffline
        Connections {
            target: row.switchControl
            function onToggled() { TKApplication.soundCheck.allowOffline = row.switchControl.checked }
        }
    }
}

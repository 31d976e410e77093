import QtQuick
import QtQuick.Layouts
import Qt.labs.settings
import TKController.Menu

// Switches over stored settings, written at once. The screens read them when they load, so a
// change shows after a restart.
ColumnLayout {
    id: root

    spacing: 2

    Settings { id: plain }
    Settings { id: soundEdit; category: "SoundEditWindow" }

    component StoredSwitch: TableRowSwitch {
        id: row
        property string key
        property Settings store
        objectName: "setting." + key
        Layout.fillWidth: true
        text: key
        Component.onCompleted: {
            var v = store.value(key, false)
            switchControl.checked = v === true || v === "true"
        }
        Connections {
            target: row.switchControl
            function onToggled() { row.store.setValue(row.key, row.switchControl.checked) }
        }
    }

    Repeater {
        model: ["firstLaunch", "eulaAccepted", "skipCloseConfirmOnOnline", "skipCloseConfirmOnOffline",
                "skipDeviceConnectionAlert", "skipFirmUpdateAlert"]
        StoredSwitch {
            required property string modelData
            key: modelData
            store: plain
        }
    }
    MenuGroupHeading { text: "SoundEditWindow" }
    StoredSwitch { key: "skipCloseConfirm"; store: soundEdit }

    Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 12
        Layout.preferredHeight: warning.implicitHeight + 24
        color: "transparent"
        radius: 8
        border.width: 1
        border.color: "firebrick"
        DevText {
            id: warning
            anchors.fill: parent
            anchors.margins: 12
            wrapMode: Text.Wrap
            text: "WARNING: The changes will take effect after restart."
        }
    }
}

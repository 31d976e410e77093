import QtQuick
import QtQuick.Window
import ruvaka.tk46 1.0

// Minimal main window until the shell's screens replace this document: it shows which mixer
// the application works on.
Window {
    id: window
    width: 1018
    height: 720
    minimumWidth: 1018
    maximumWidth: 1018
    minimumHeight: 720
    maximumHeight: 720
    title: qsTr("TK46 Controller")
    color: "#1e1f22"
    visible: true

    Column {
        anchors.centerIn: parent
        spacing: 16
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "TK46 Controller"
            color: "#f0f0f0"
            font.pixelSize: 36
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: TK46ConnectionWatcher.online
                  ? qsTr("Connected: %1 (firmware %2)").arg(TK46ConnectionWatcher.currentDeviceID)
                                                       .arg(TK46ConnectionWatcher.currentDeviceVersion)
                  : qsTr("Offline: working on the virtual mixer")
            color: TK46ConnectionWatcher.online ? "#6fd27a" : "#c8c8c8"
            font.pixelSize: 18
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "v" + TKApplication.version
            color: "#808080"
            font.pixelSize: 13
        }
    }

    onClosing: AudioSampleSynchronizerAPI.releaseEditAuthorityRequest(null)
}

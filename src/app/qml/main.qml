import QtQuick
import QtQuick.Window
import ruvaka.rqframework 1.0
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

    RQDeviceList { id: devices }

    readonly property string currentDeviceID: devices.deviceIDs.length > 0 ? devices.deviceIDs[0] : ""
    readonly property bool online: currentDeviceID !== "" && currentDeviceID.indexOf("virtual") < 0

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
            text: window.online ? qsTr("Connected: %1").arg(window.currentDeviceID)
                                : qsTr("Offline: working on the virtual mixer")
            color: window.online ? "#6fd27a" : "#c8c8c8"
            font.pixelSize: 18
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "v" + Qt.application.version
            color: "#808080"
            font.pixelSize: 13
        }
    }

    onClosing: AudioSampleSynchronizerAPI.releaseEditAuthorityRequest(null)
}

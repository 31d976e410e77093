import QtQuick
import QtQuick.Controls.Basic
import Common
import "qrc:/QuickGadget/Effects"
import TKController.SoundPad.Controls as SoundPadControls

// A small modal window with a progress ring and, while the work can still be stopped, a Cancel
// button.
Popup {
    id: root

    property real progress: 0
    property bool cancelable: true
    readonly property alias progressBar: ring

    signal cancel()

    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width * 0.8 : 300, 300)
    height: Math.min(parent ? parent.height * 0.8 : 400, 400)
    padding: 20

    // A window that opens starts from an empty ring rather than sliding back from the last run.
    onAboutToShow: {
        ring.animationDuration = 0
        root.progress = 0
        ring.value = 0
        ring.animationDuration = 1000
    }
    onProgressChanged: ring.value = progress

    background: Item {
        RectShadow {
            anchors.fill: parent
            radius: 10
            steps: 5
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: "#1E1E1E"
        }
    }

    contentItem: Item {
        CircularProgressBar {
            id: ring
            objectName: "progressRing"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -cancelButton.height / 2 - 10
            size: Math.min(parent.width, parent.height - cancelButton.height - 20) * 0.8
            lineWidth: 6
            secondaryColor: "#3A3A3C"
            value: 0
        }
        SoundPadControls.Button {
            id: cancelButton
            objectName: "progressCancelButton"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: 100
            text: qsTr("Cancel")
            enabled: root.cancelable
            onClicked: root.cancel()
        }
    }
}

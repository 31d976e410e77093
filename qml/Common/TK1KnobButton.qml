import QtQuick
import QtQuick.Controls.Basic
import Common
import ruvaka.rqframework
import TKController.Window

// The maximizer's one-knob mode switch: off at once, on only after the user agrees.
TKToggleButtonOutline {
    id: root

    property string deviceID: ""
    property int paramID: RQParamID.InvalidID
    readonly property QtObject confirmWindow: confirm

    text: "1-knob"
    leftPadding: 20
    rightPadding: 20
    down: cover.down

    RQButtonParamHandler {
        deviceID: root.deviceID
        paramID: root.paramID
        target: root
    }

    // Takes every click, so the button never toggles by itself.
    Button {
        id: cover
        anchors.fill: parent
        background: Item {}
        contentItem: Item {}
        onClicked: {
            if (root.checked) {
                root.checked = false
                return
            }
            confirm.launch().then(function () {
                root.checked = true
                confirm.close()
            }, function () {
                confirm.close()
            })
        }
    }

    ConfirmWindow {
        id: confirm
        titleText: qsTr("Set to 1-knob Mode?")
        descriptionText: qsTr("MAXIMIZER settings will be changed.")
    }
}

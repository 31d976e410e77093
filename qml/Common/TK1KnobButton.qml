import QtQuick
import QtQuick.Controls.Basic
import Common
import ruvaka.rqframework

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
                root.checked = !root.checked
                confirm.close()
            }, function (error) {
                if (error)
                    console.warn("[TK1KnobButton]", error)
                confirm.close()
            })
        }
    }

    ConfirmModal {
        id: confirm
        title: qsTr("Set to 1-knob Mode?")
        text: qsTr("MAXIMIZER settings will be changed.")
    }
}

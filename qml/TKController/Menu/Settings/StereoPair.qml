import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import ruvaka.rqframework
import Common
import TKController
import TKController.Menu
import TKController.Window

// Channels 1 and 2 as one stereo pair. Turning it on overwrites channel 2, so it is asked first.
MenuPage {
    id: root

    readonly property alias confirmWindow: confirm
    readonly property alias switchRow: row
    readonly property alias clickCatcher: catcher

    // The page's rows are spaced with the handlers in them.
    RQIndexParamHandler {
        id: pair
        visible: true
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: RQParamID.MIC1_PAIR
    }

    TableRowSwitch {
        id: row
        objectName: "stereoPairRow"
        Layout.fillWidth: true
        text: "STEREO PAIR"
        enabled: TKApplication.soundSettingsMode === "detail"
        switchControl.deviceID: TK46ConnectionWatcher.currentDeviceID
        switchControl.paramID: RQParamID.MIC1_PAIR

        // Takes every click, so the switch itself never changes the parameter unasked.
        Button {
            id: catcher
            objectName: "stereoPairClickCatcher"
            parent: row.switchControl
            anchors.fill: parent
            focusPolicy: Qt.NoFocus
            background: Item {}
            contentItem: Item {}
            onClicked: {
                if (pair.current === 1) {
                    pair.setCurrent(0)
                    return
                }
                if (confirm.opened || confirm.visible)
                    return
                confirm.launch().then(function () {
                    pair.setCurrent(1)
                    confirm.close()
                }, function () {
                    confirm.close()
                })
            }
        }
    }

    ConfirmWindow {
        id: confirm
        objectName: "stereoPairConfirmWindow"
        width: 420
        titleText: qsTr("Do you want to turn on STEREO PAIR?")
        descriptionText: qsTr("・VOICE CHANGER and AMP SIM will be turned off.\n\n"
                              + "・The operation of CH2 will be disabled.\n\n"
                              + "・The COMP/EQ and FX2 settings of CH2 will be discarded and overwritten by the COMP/EQ and FX1 settings of CH1.\n\n"
                              + "・The Default presets are set to FX1 and FX2.")
    }
}

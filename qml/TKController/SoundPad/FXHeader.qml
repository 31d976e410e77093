import QtQuick
import Common
import ruvaka.rqframework
import TKController
import TKController.Shell

// The sound pads' effect: its title, its on/off switch and its presets.
Item {
    id: root

    readonly property alias presetList: presets

    implicitHeight: 40

    Row {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "FX"
            color: "#ffffff"
            font.family: TKStyle.current.text.font.family
            font.pixelSize: 18
            font.bold: true
        }
        TKSwitch {
            objectName: "fxSwitch"
            anchors.verticalCenter: parent.verticalCenter
            deviceID: TK46ConnectionWatcher.currentDeviceID
            paramID: RQParamID.SNDPD_REV_ON
        }
    }

    PresetDropdownList {
        id: presets
        objectName: "fxPresetList"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 180
        backgroundColor: "transparent"
        // The sound pads' effect presets (their category mask).
        categoryMask: 0x20000
        enabled: count > 0
    }
}

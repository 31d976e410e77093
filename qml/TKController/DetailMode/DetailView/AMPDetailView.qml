import QtQuick
import QtQuick.Layouts
import Common
import ruvaka.rqframework
import TKController
import TKController.DetailMode

// The guitar amp simulator of microphone channel 2: the amp's knob panel above the same
// parameters as labelled sliders.
Item {
    id: root

    readonly property string deviceID: TK46ConnectionWatcher.currentDeviceID

    Column {
        anchors.fill: parent
        anchors.topMargin: 60
        anchors.leftMargin: 60
        anchors.rightMargin: 60

        Row {
            spacing: 12
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "AMP SIM"
                font: TKControllerStyle.current.detailPopup.body.headingText.font
                color: TKControllerStyle.current.detailPopup.body.headingText.color
            }
            TKSwitch {
                anchors.verticalCenter: parent.verticalCenter
                deviceID: root.deviceID
                paramID: RQParamID.GAS_ONF
            }
        }
        Item { width: 1; height: 70 }
        DeformedAMP {
            objectName: "ampPanel"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 580
            height: 93
            border.width: 2
            border.color: "#606060"
            dialInputMode: TKApplication.dialInputMode
        }
        Item { width: 1; height: 80 }
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            TKSegmentedControl {
                objectName: "highLow"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                deviceID: root.deviceID
                paramID: RQParamID.GAS_HI_LO
                model: ["HIGH", "LOW"]
            }
            GridLayout {
                columns: 2
                columnSpacing: 75
                rowSpacing: 12
                DetailParameterControl { titleText: "GAIN"; paramID: RQParamID.GAS_GAIN }
                DetailParameterControl { titleText: "BASS"; paramID: RQParamID.GAS_BASS }
                DetailParameterControl { titleText: "M.VOLUME"; paramID: RQParamID.GAS_MASTER }
                DetailParameterControl { titleText: "PRESENCE"; paramID: RQParamID.GAS_PRESENCE }
                DetailParameterControl { titleText: "TREBLE"; paramID: RQParamID.GAS_TREB }
                DetailParameterControl { titleText: "OUTPUT"; paramID: RQParamID.GAS_OUTPUT }
                DetailParameterControl { titleText: "MIDDLE"; paramID: RQParamID.GAS_MID }
            }
        }
    }
}

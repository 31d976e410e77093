import QtQuick
import Common
import ruvaka.rqframework
import TKController

// One stereo input with its ducker.
Item {
    id: root

    enum ChannelType { CH34, CH56, CH78 }

    property int channelType: DuckerOverviewView.ChannelType.CH34
    readonly property var ids: [
        { title: "CH 3/4", source: RQParamID.STEREO1_INPUT_SELECT, toBc: RQParamID.STEREO1_TO_BC_ONF,
          ducker: RQParamID.DUCKER1_ONF, inL: RQMeterID.Input_Ch3, inR: RQMeterID.Input_Ch4,
          outL: RQMeterID.Input_Ch3_Ducker_Out, outR: RQMeterID.Input_Ch4_Ducker_Out },
        { title: "CH 5/6", source: RQParamID.STEREO2_INPUT_SELECT, toBc: RQParamID.STEREO2_TO_BC_ONF,
          ducker: RQParamID.DUCKER2_ONF, inL: RQMeterID.Input_Ch5, inR: RQMeterID.Input_Ch6,
          outL: RQMeterID.Input_Ch5_Ducker_Out, outR: RQMeterID.Input_Ch6_Ducker_Out },
        { title: "CH 7/8", source: RQParamID.STEREO3_INPUT_SELECT, toBc: RQParamID.STEREO3_TO_BC_ONF,
          ducker: RQParamID.DUCKER3_ONF, inL: RQMeterID.Input_Ch7, inR: RQMeterID.Input_Ch8,
          outL: RQMeterID.Input_Ch7_Ducker_Out, outR: RQMeterID.Input_Ch8_Ducker_Out }
    ][channelType]

    signal duckerOpenButtonClicked()

    function updateMeter() { header.updateMeter() }

    implicitWidth: 245
    implicitHeight: 36 + 40

    DetailOverviewItemHeader {
        id: header
        width: parent.width
        height: 36
        widthToStartStretching: 245
        titleText: root.ids.title
        stereoIn: true
        stereoOut: true
        inLeftMeterID: root.ids.inL
        inRightMeterID: root.ids.inR
        outLeftMeterID: root.ids.outL
        outRightMeterID: root.ids.outR
        ParamText {
            x: 92
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            deviceID: TK46ConnectionWatcher.currentDeviceID
            paramID: root.ids.source
            font.family: TKStyle.current.text.font.family
            font.pixelSize: 13
            color: "#ffffff"
            elide: Text.ElideRight
        }
    }
    TileArea {
        y: 36
        width: parent.width
        height: 40
        roundBottom: true
        Row {
            x: 16
            height: parent.height
            spacing: 10
            DetailOverviewParamLabel {
                anchors.verticalCenter: parent.verticalCenter
                text: "DUCKER"
            }
            TKSwitch {
                anchors.verticalCenter: parent.verticalCenter
                deviceID: TK46ConnectionWatcher.currentDeviceID
                paramID: root.ids.ducker
            }
        }
        Item {
            anchors.right: parent.right
            anchors.rightMargin: 40
            width: 100
            height: parent.height
            // Kept to the area's right end: the DUCKER switch reaches into its left part.
            Text {
                id: streamingLabel
                anchors.right: parent.right
                anchors.bottom: parent.verticalCenter
                text: "STREAMING"
                font.family: TKStyle.current.text.font.family
                font.pixelSize: 11
                color: "#c0c0c0"
            }
            TKStreamingLamp {
                anchors.horizontalCenter: streamingLabel.horizontalCenter
                anchors.top: parent.verticalCenter
                anchors.topMargin: 2
                deviceID: TK46ConnectionWatcher.currentDeviceID
                paramID: root.ids.toBc
                textColor: "#c0c0c0"
                font.family: TKStyle.current.text.font.family
                font.pixelSize: 11
                lampSize: 8
                lampSpacing: 4
            }
        }
        DetailViewOpenButton {
            anchors.top: parent.top
            anchors.right: parent.right
            onClicked: root.duckerOpenButtonClicked()
        }
    }
}

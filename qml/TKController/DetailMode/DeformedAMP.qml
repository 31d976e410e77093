import QtQuick
import QtQuick.Controls.Basic
import Common
import ruvaka.rqframework
import TKController

// The amp simulator's eight knobs in one flat panel.
Rectangle {
    id: root

    property color backgroundColor: "#000000"
    property int dialInputMode: Dial.Vertical

    readonly property var knobs: [
        { title: "HIGH  LOW", param: RQParamID.GAS_HI_LO },
        { title: "GAIN", param: RQParamID.GAS_GAIN },
        { title: "M.VOLUME", param: RQParamID.GAS_MASTER },
        { title: "TREBLE", param: RQParamID.GAS_TREB },
        { title: "MIDDLE", param: RQParamID.GAS_MID },
        { title: "BASS", param: RQParamID.GAS_BASS },
        { title: "PRESENCE", param: RQParamID.GAS_PRESENCE },
        { title: "OUTPUT", param: RQParamID.GAS_OUTPUT }
    ]

    function updateUI() {
        for (var i = 0; i < repeater.count; ++i)
            repeater.itemAt(i).dial.updateUI()
    }

    color: backgroundColor

    Row {
        id: row
        x: root.width * 0.05
        width: root.width * 0.9
        height: root.height
        spacing: root.width * 0.015
        readonly property real cellWidth: (width - spacing * 7) / 8

        Repeater {
            id: repeater
            model: root.knobs
            Item {
                readonly property alias dial: dial
                width: row.cellWidth
                height: row.height
                TKDial {
                    id: dial
                    readonly property real size: 0.7 * Math.min(parent.width, parent.height)
                    width: size
                    height: size
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: (parent.height - size) / 2 + size * 0.2
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: modelData.param
                    inputMode: root.dialInputMode
                }
                TKText {
                    state: String(TKText.DetailModeAMPKnobTitle)
                    anchors.horizontalCenter: dial.horizontalCenter
                    anchors.bottom: dial.top
                    text: modelData.title
                    elide: Text.ElideNone
                    font.pointSize: TKStyle.calcPoint(dial.width * (index === 0 ? 0.25 : 0.28))
                }
            }
        }
    }
}

import QtQuick
import Common
import ruvaka.rqframework
import TKController

// The frame shared by the gate, compressor and EQ pages: the heading row with the COMP/EQ
// switch and the page's own buttons, the large graph centred below it, the gain-reduction
// meter beside the graph, and the area of the controls from 430 down.
Item {
    id: page

    property int channel: 1
    property int grMeterID: RQMeterID.InvalidID
    property alias headingButtons: buttons.data
    property alias graphContent: graphArea.data
    default property alias controls: controlsArea.data
    readonly property alias graphArea: graphArea
    readonly property alias controlsArea: controlsArea
    readonly property string dev: TK46ConnectionWatcher.currentDeviceID

    // The parameter of this page's channel: pid("GATE_ONF") is MIC1_GATE_ONF or MIC2_GATE_ONF.
    function pid(name) {
        var id = RQParamID["MIC" + (page.channel === 2 ? 2 : 1) + "_" + name]
        return id === undefined ? RQParamID.InvalidID : id
    }

    Item {
        id: heading
        objectName: "headingRow"
        x: 60
        y: 65
        width: graphArea.x + graphArea.width - x
        height: 32
        Text {
            id: compEqText
            anchors.verticalCenter: parent.verticalCenter
            text: "COMP/EQ"
            font: TKControllerStyle.current.detailPopup.body.headingText.font
            color: TKControllerStyle.current.detailPopup.body.headingText.color
            textFormat: Text.PlainText
        }
        TKSwitch {
            objectName: "compEqSwitch"
            anchors.left: compEqText.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            deviceID: page.dev
            paramID: page.pid("COMP_EQ_ONF")
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
        }
    }

    Item {
        id: graphArea
        objectName: "graphArea"
        x: Math.round((page.width - width) / 2)
        anchors.top: heading.bottom
        anchors.topMargin: 20
        width: 480
        height: 250
    }

    TKGRMeter {
        id: grMeter
        objectName: "grMeter"
        visible: page.grMeterID !== RQMeterID.InvalidID
        anchors.left: graphArea.right
        anchors.leftMargin: 33
        y: graphArea.y + graphArea.height / 5
        width: 12
        height: graphArea.height * 3 / 5
        deviceID: page.dev
        meterID: page.grMeterID
        expression: RQMeterDataAccessor.LinearNormalizedWithDecibel
        updateTimer: TimerPool.meterTimerDefault
    }
    Text {
        visible: grMeter.visible
        anchors.horizontalCenter: grMeter.horizontalCenter
        anchors.bottom: grMeter.top
        anchors.bottomMargin: 4
        text: "GR"
        font.family: TKStyle.current.text.font.family
        font.pixelSize: 12
        color: "#a0a0a0"
    }

    Item {
        id: controlsArea
        objectName: "controlsArea"
        y: 430
        width: parent.width
        height: parent.height - y
    }
}

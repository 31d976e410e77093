import QtQuick
import Common
import ruvaka.rqframework
import TKController

// The gate graph of microphone channel 1 or 2.
GateGraph {
    id: root

    property int channel: 1
    property bool wheel: false
    readonly property bool active: gateOnf.current === 1 && compEqOnf.current === 1
    readonly property var colors: TKControllerStyle.current.colors.comp
    readonly property string dev: TK46ConnectionWatcher.currentDeviceID

    threshold: thresholdParam.current
    thresholdMin: thresholdParam.minimum
    thresholdMax: thresholdParam.maximum
    range: rangeParam.current
    rangeMin: rangeParam.minimum
    rangeMax: rangeParam.maximum
    strokeColor: active ? colors.stroke.active : colors.stroke.inactive
    fillColor: active ? colors.fill.active : colors.fill.inactive

    onThresholdDragged: (value) => thresholdParam.setCurrent(value.current)
    onRangeDragged: (value) => rangeParam.setCurrent(value.current)

    function selected() { return selectedHandle === "threshold" ? thresholdParam : rangeParam }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Right) {
            selected().incDec(1)
            event.accepted = true
        } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Left) {
            selected().incDec(-1)
            event.accepted = true
        }
    }

    QtObject {
        id: d
        property real wheel: 0
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.wheel
        onPressed: (mouse) => mouse.accepted = false
        onWheel: (wheel) => {
            d.wheel -= wheel.angleDelta.y
            if (d.wheel < -15) {
                root.selected().incDec(1)
                d.wheel = 0
            } else if (d.wheel > 15) {
                root.selected().incDec(-1)
                d.wheel = 0
            }
            wheel.accepted = false
        }
    }

    RQValueParamHandler { id: thresholdParam; deviceID: root.dev; paramID: root.channel === 2 ? RQParamID.MIC2_GATE_THRESHOLD : RQParamID.MIC1_GATE_THRESHOLD }
    RQValueParamHandler { id: rangeParam; deviceID: root.dev; paramID: root.channel === 2 ? RQParamID.MIC2_GATE_RANGE : RQParamID.MIC1_GATE_RANGE }
    RQIndexParamHandler { id: gateOnf; deviceID: root.dev; paramID: root.channel === 2 ? RQParamID.MIC2_GATE_ONF : RQParamID.MIC1_GATE_ONF }
    RQIndexParamHandler { id: compEqOnf; deviceID: root.dev; paramID: root.channel === 2 ? RQParamID.MIC2_COMP_EQ_ONF : RQParamID.MIC1_COMP_EQ_ONF }
}

import QtQuick
import Common
import ruvaka.rqframework
import TKController

// The compander graph of microphone channel 1 or 2, bound to the hard ("companderH") or soft
// ("companderS") compander's parameters. Another type keeps the last valid one.
CompanderGraph {
    id: root

    property int channel: 1
    property string type: "companderH"
    property bool wheel: false
    readonly property bool active: compOnf.current === 1 && compEqOnf.current === 1
    readonly property var colors: TKControllerStyle.current.colors.comp
    readonly property var params: d.validType === "companderS" ? soft : hard

    companderType: d.validType
    threshold: params.threshold.current
    thresholdMin: params.threshold.minimum
    thresholdMax: params.threshold.maximum
    ratio: params.ratio.current
    gain: params.gain.current
    widthParam: params.width.current
    widthParamMin: params.width.minimum
    widthParamMax: params.width.maximum
    strokeColor: active ? colors.stroke.active : colors.stroke.inactive
    fillColor: active ? colors.fill.active : colors.fill.inactive

    onThresholdDragged: (value) => params.threshold.setCurrent(value.current)
    onWidthParamDragged: (value) => params.width.setCurrent(value.current)

    function selected() { return selectedHandle === "widthParam" ? params.width : params.threshold }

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
        property string validType: "companderH"
        property real wheel: 0
    }
    onTypeChanged: if (type === "companderH" || type === "companderS") d.validType = type
    Component.onCompleted: if (type === "companderH" || type === "companderS") d.validType = type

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

    component ParamSet: QtObject {
        property RQValueParamHandler threshold
        property RQValueParamHandler ratio
        property RQValueParamHandler gain
        property RQValueParamHandler width
    }
    readonly property string dev: TK46ConnectionWatcher.currentDeviceID
    property ParamSet hard: ParamSet {
        threshold: RQValueParamHandler { deviceID: root.dev; paramID: root.channel === 2 ? RQParamID.MIC2_COMPANDER_H_THRESHOLD : RQParamID.MIC1_COMPANDER_H_THRESHOLD }
        ratio: RQValueParamHandler { deviceID: root.dev; paramID: root.channel === 2 ? RQParamID.MIC2_COMPANDER_H_RATIO : RQParamID.MIC1_COMPANDER_H_RATIO }
        gain: RQValueParamHandler { deviceID: root.dev; paramID: root.channel === 2 ? RQParamID.MIC2_COMPANDER_H_OUTGAIN : RQParamID.MIC1_COMPANDER_H_OUTGAIN }
        width: RQValueParamHandler { deviceID: root.dev; paramID: root.channel === 2 ? RQParamID.MIC2_COMPANDER_H_WIDTH : RQParamID.MIC1_COMPANDER_H_WIDTH }
    }
    property ParamSet soft: ParamSet {
        threshold: RQValueParamHandler { deviceID: root.dev; paramID: root.channel === 2 ? RQParamID.MIC2_COMPANDER_S_THRESHOLD : RQParamID.MIC1_COMPANDER_S_THRESHOLD }
        ratio: RQValueParamHandler { deviceID: root.dev; paramID: root.channel === 2 ? RQParamID.MIC2_COMPANDER_S_RATIO : RQParamID.MIC1_COMPANDER_S_RATIO }
        gain: RQValueParamHandler { deviceID: root.dev; paramID: root.channel === 2 ? RQParamID.MIC2_COMPANDER_S_OUTGAIN : RQParamID.MIC1_COMPANDER_S_OUTGAIN }
        width: RQValueParamHandler { deviceID: root.dev; paramID: root.channel === 2 ? RQParamID.MIC2_COMPANDER_S_WIDTH : RQParamID.MIC1_COMPANDER_S_WIDTH }
    }
    RQIndexParamHandler { id: compOnf; deviceID: root.dev; paramID: root.channel === 2 ? RQParamID.MIC2_COMP_ONF : RQParamID.MIC1_COMP_ONF }
    RQIndexParamHandler { id: compEqOnf; deviceID: root.dev; paramID: root.channel === 2 ? RQParamID.MIC2_COMP_EQ_ONF : RQParamID.MIC1_COMP_EQ_ONF }
}

import QtQuick
import ruvaka.rqframework

// Older typed text: `state` (a TKText.Type value) picks the look. With a valid `paramID` it
// shows that parameter and follows it.
Text {
    id: root

    enum Type {
        PadSoundSwitchingButtonTitle,
        DetailModeOverviewItemParameterHeader,
        DetailModeOverviewMeterTitle,
        DetailModeMaximizerMeterTitle,
        DetailModeMaximizerScaleTitle,
        DetailModeAMPKnobTitle,
        DetailModeDetailViewTabButtonTitle,
        DetailModeDetailViewMeterTitle,
        MeterTitle,
        PanSliderTitle,
        AlertCheckboxTitle
    }

    property int paramID: RQParamID.InvalidID
    property string deviceID: ""
    property int expressionType: RQParameterAccessor.Text

    function calcPoint(pointSize) {
        return RQScreen.optimizePointSize(pointSize, 72)
    }

    function refresh() {
        if (root.paramID === RQParamID.InvalidID)
            return
        var v = accessor.current(root.expressionType)
        root.text = v === undefined || v === null ? "" : String(v)
    }

    font.family: "Noto Sans CJK jp"
    font.pointSize: calcPoint(12)
    elide: Text.ElideRight

    onDeviceIDChanged: {
        accessor.deviceID = deviceID
        accessor.paramID = paramID
        refresh()
    }
    onParamIDChanged: {
        accessor.paramID = paramID
        refresh()
    }
    onExpressionTypeChanged: refresh()
    Component.onCompleted: {
        accessor.deviceID = deviceID
        accessor.paramID = paramID
        refresh()
    }

    RQParameterAccessor {
        id: accessor
        onCurrentChanged: root.refresh()
    }

    RQSystem {
        onDatabaseRefreshed: (deviceID, options) => {
            if (deviceID === root.deviceID)
                root.refresh()
        }
    }

    states: [
        State { name: "0"; PropertyChanges { root.font.pointSize: root.calcPoint(14); root.font.bold: false } },
        State { name: "1"; PropertyChanges { root.color: "#ffffff"; root.font.pointSize: root.calcPoint(16); root.font.bold: false } },
        State { name: "2"; PropertyChanges { root.color: "#a0a0a0"; root.font.pointSize: root.calcPoint(11); root.font.bold: false } },
        State { name: "3"; PropertyChanges { root.color: "#ffffff"; root.font.pointSize: root.calcPoint(12); root.font.bold: false } },
        State { name: "4"; PropertyChanges { root.color: "#808080"; root.font.pointSize: root.calcPoint(11); root.font.bold: false } },
        State { name: "5"; PropertyChanges { root.color: "#ffffff"; root.font.bold: true } },
        State { name: "6"; PropertyChanges { root.color: "#ffffff"; root.font.pointSize: root.calcPoint(17); root.font.bold: false } },
        State { name: "7"; PropertyChanges { root.color: "#c0c0c0"; root.font.pointSize: root.calcPoint(13); root.font.bold: false } },
        State { name: "8"; PropertyChanges { root.color: "#c0c0c0"; root.font.pointSize: root.calcPoint(10); root.font.bold: false } },
        State { name: "9"; PropertyChanges { root.color: "#ffffff"; root.font.pointSize: root.calcPoint(15); root.font.bold: false } },
        State { name: "10"; PropertyChanges { root.color: "#ffffff"; root.font.pointSize: root.calcPoint(14); root.font.bold: false } }
    ]
}

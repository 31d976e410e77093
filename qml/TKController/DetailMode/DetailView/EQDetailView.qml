import QtQuick
import Common
import ruvaka.rqframework
import TKController
import TKController.Graph

// The EQ page of a microphone channel. The band chosen on the graph (low, low-mid, high-mid,
// high, or the high-pass filter) is the one the controls below edit.
ChannelPageFrame {
    id: root

    readonly property int band: Math.max(0, Math.min(4, graph.currentBandIndex))
    readonly property var bandInfo: bands[band]
    readonly property var segments: bandInfo.segments
    // The filter type the selector shows; empty when the mixer reports an index it has no
    // segment for.
    readonly property string selectedType: {
        var s = segments[typeSelector.currentIndex]
        return s ? s.type : ""
    }
    readonly property bool bell: selectedType === "peak-dip"
    readonly property bool passFilter: selectedType === "high-pass" || selectedType === "low-pass"
    readonly property alias graph: graph
    readonly property alias typeSelector: typeSelector

    readonly property var lowShelf: ({ type: "low-shelf", iconSource: "qrc:/TKController/icon_LowShelf.svg" })
    readonly property var peakDip: ({ type: "peak-dip", iconSource: "qrc:/TKController/icon_Peak_Dip.svg" })
    readonly property var highShelf: ({ type: "high-shelf", iconSource: "qrc:/TKController/icon_HighShelf.svg" })
    readonly property var lowPass: ({ type: "low-pass", iconSource: "qrc:/TKController/icon_LowPass.svg" })
    readonly property var highPass: ({ type: "high-pass", iconSource: "qrc:/TKController/icon_HighPass.svg" })
    // Per band: its filter-type parameter (if it has one), the segments in the parameter's
    // index order, and the parameters of the grid.
    readonly property var bands: [
        { filter: pid("EQ_L_FILTER"), segments: [lowShelf, peakDip],
          q: pid("EQ_L_Q"), freq: pid("EQ_L_FREQ"), gain: pid("EQ_L_GAIN") },
        { filter: RQParamID.InvalidID, segments: [peakDip],
          q: pid("EQ_ML_Q"), freq: pid("EQ_ML_FREQ"), gain: pid("EQ_ML_GAIN") },
        { filter: RQParamID.InvalidID, segments: [peakDip],
          q: pid("EQ_MH_Q"), freq: pid("EQ_MH_FREQ"), gain: pid("EQ_MH_GAIN") },
        { filter: pid("EQ_H_FILTER"), segments: [highShelf, peakDip, lowPass],
          q: pid("EQ_H_Q"), freq: pid("EQ_H_FREQ"), gain: pid("EQ_H_GAIN") },
        { filter: RQParamID.InvalidID, segments: [highPass],
          q: RQParamID.InvalidID, freq: pid("HPF_FREQ"), gain: RQParamID.InvalidID }
    ]

    // A band without a filter-type parameter has a single segment, which is then the chosen one.
    onBandInfoChanged: {
        if (bandInfo.filter === RQParamID.InvalidID)
            typeSelector.currentIndex = 0
    }

    headingButtons: [
        TKParamToggleButton { objectName: "hpfButton"; text: "HPF"; deviceID: root.dev; paramID: root.pid("HPF_ONF") },
        TKParamToggleButton { objectName: "eqButton"; text: "EQ"; deviceID: root.dev; paramID: root.pid("EQ_ONF") }
    ]

    graphContent: ChannelEQGraph {
        id: graph
        objectName: "eqGraph"
        anchors.fill: parent
        channel: root.channel
        bandVisible: true
        borderVisible: true
        gridVisible: true
        indexVisible: true
    }

    ControlGrid {
        Item {
            objectName: "filterType"
            width: 295
            height: 52
            ParameterControlText {
                id: typeTitle
                text: "TYPE"
            }
            TKSegmentedControl {
                id: typeSelector
                objectName: "typeSelector"
                anchors.bottom: parent.bottom
                // Each segment about 100 wide.
                width: root.segments.length === 3 ? 300
                       : root.segments.length === 2 ? (300 - 3) * 2 / 3 : (300 - 4) / 3
                height: 28
                iconSize: 24
                deviceID: root.dev
                paramID: root.bandInfo.filter
                model: root.segments
            }
        }
        GridCell {
            DetailParameterControl {
                objectName: "q"
                anchors.fill: parent
                visible: root.bell
                titleText: "Q"
                paramID: root.bandInfo.q
            }
        }
        GridCell {}
        DetailParameterControl { objectName: "frequency"; titleText: "FREQUENCY"; paramID: root.bandInfo.freq }
        GridCell {}
        GridCell {
            DetailParameterControl {
                objectName: "gain"
                anchors.fill: parent
                visible: !root.passFilter
                titleText: "GAIN"
                paramID: root.bandInfo.gain
                enabledInitialValueReset: true
                initialValue: 0
                initialValueExpressionType: RQParameterAccessor.Value
            }
        }
    }
}

import QtQuick
import Common
import ruvaka.rqframework
import TKController
import TKController.Graph

// The compressor page of a microphone channel: the compressor or one of the two companders,
// chosen by the type selector (bound to the channel's compressor type).
ChannelPageFrame {
    id: root

    // "compressor", "companderH" or "companderS"; empty for a type this screen does not know.
    property string type: "compressor"
    readonly property int typeIndex: typeSelector.currentIndex
    readonly property alias typeSelector: typeSelector

    grMeterID: channel === 2 ? RQMeterID.Input_Ch2_GR : RQMeterID.Input_Ch1_GR

    function typeFromIndex(index) {
        return index === 0 ? "compressor" : index === 1 ? "companderH" : index === 2 ? "companderS" : ""
    }

    headingButtons: TKParamToggleButton {
        objectName: "compButton"
        text: "COMP"
        deviceID: root.dev
        paramID: root.pid("COMP_ONF")
    }

    graphContent: [
        ChannelCompGraph {
            objectName: "compGraph"
            anchors.fill: parent
            visible: root.typeIndex === 0
            channel: root.channel
            bandVisible: true
            borderVisible: true
            gridVisible: true
            indexVisible: true
        },
        ChannelCompanderGraph {
            objectName: "companderGraph"
            anchors.fill: parent
            visible: root.typeIndex !== 0
            channel: root.channel
            type: root.type === "compressor" ? "" : root.type
            bandVisible: true
            borderVisible: true
            gridVisible: true
            wheel: true
        }
    ]

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12

        TKSegmentedControl {
            id: typeSelector
            objectName: "typeSelector"
            width: 295
            deviceID: root.dev
            paramID: root.pid("COMP_TYPE")
            model: ["COMPRESSOR", "COMPANDER H", "COMPANDER S"]
            onCurrentIndexChanged: root.type = root.typeFromIndex(currentIndex)
            Component.onCompleted: root.type = root.typeFromIndex(currentIndex)
        }

        ControlGrid {
            objectName: "compressorGrid"
            anchors.horizontalCenter: undefined
            visible: root.typeIndex === 0
            DetailParameterControl { objectName: "threshold"; titleText: "THRESHOLD"; paramID: root.pid("COMP_THRESHOLD") }
            DetailParameterControl { objectName: "attack"; titleText: "ATTACK"; paramID: root.pid("COMP_ATTACK") }
            DetailParameterControl { objectName: "ratio"; titleText: "RATIO"; paramID: root.pid("COMP_RATIO") }
            DetailParameterControl { objectName: "release"; titleText: "RELEASE"; paramID: root.pid("COMP_RELEASE") }
            CompOutGainControl {
                objectName: "outGain"
                outGainParamID: root.pid("COMP_OUTGAIN")
                makeupOnfParamID: root.pid("COMP_MAKEUP_ONF")
            }
            Item {
                objectName: "knee"
                width: 295
                height: 60
                ParameterControlText {
                    id: kneeTitle
                    height: 24
                    verticalAlignment: Text.AlignVCenter
                    text: "KNEE"
                }
                TKSegmentedControl {
                    objectName: "kneeSelector"
                    anchors.top: kneeTitle.bottom
                    width: 260
                    deviceID: root.dev
                    paramID: root.pid("COMP_KNEE")
                    model: ["Soft", "Medium", "Hard"]
                }
            }
        }

        Repeater {
            // The two companders share one layout over their own parameters.
            model: [{ index: 1, prefix: "COMPANDER_H_", name: "companderHGrid" },
                    { index: 2, prefix: "COMPANDER_S_", name: "companderSGrid" }]
            ControlGrid {
                required property var modelData
                objectName: modelData.name
                anchors.horizontalCenter: undefined
                visible: root.typeIndex === modelData.index
                DetailParameterControl { objectName: "threshold"; titleText: "THRESHOLD"; paramID: root.pid(modelData.prefix + "THRESHOLD") }
                DetailParameterControl { objectName: "attack"; titleText: "ATTACK"; paramID: root.pid(modelData.prefix + "ATTACK") }
                DetailParameterControl { objectName: "ratio"; titleText: "RATIO"; paramID: root.pid(modelData.prefix + "RATIO") }
                DetailParameterControl { objectName: "release"; titleText: "RELEASE"; paramID: root.pid(modelData.prefix + "RELEASE") }
                DetailParameterControl { objectName: "gain"; titleText: "GAIN"; paramID: root.pid(modelData.prefix + "OUTGAIN") }
                DetailParameterControl { objectName: "width"; titleText: "WIDTH"; paramID: root.pid(modelData.prefix + "WIDTH") }
            }
        }
    }
}

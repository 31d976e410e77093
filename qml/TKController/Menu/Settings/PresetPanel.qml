import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Shapes
import ruvaka.rqframework
import Common
import TKController
import TKController.Shape

// Four preset buttons above six colours: the chosen colour is the selected preset's LED colour.
Item {
    id: root

    readonly property var colorNames: ["purple", "pink", "orange", "yellow", "skyBlue", "green"]
    readonly property var colorParams: [RQParamID.PRESET1_COLOR, RQParamID.PRESET2_COLOR,
                                        RQParamID.PRESET3_COLOR, RQParamID.PRESET4_COLOR]
    property int selectedPreset: 0
    readonly property alias presetButtons: presetRepeater
    readonly property alias colorButtons: colorRepeater

    function colorOf(index) {
        var name = index >= 0 && index < colorNames.length ? colorNames[index] : ""
        return name !== "" ? TKControllerStyle.current.colors.presetColors[name] : "#808080"
    }

    width: 400
    height: 625

    Repeater {
        id: handlers
        model: root.colorParams
        RQIndexParamHandler {
            required property int modelData
            deviceID: TK46ConnectionWatcher.currentDeviceID
            paramID: modelData
        }
    }

    RoundedRectangle {
        id: upper
        width: parent.width
        height: parent.height * 0.55
        color: "#60646b"
        radius: 12; topLeftRound: true
        topRightRound: true

        Grid {
            id: presets
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            columns: 2
            columnSpacing: 50
            rowSpacing: 24
            Repeater {
                id: presetRepeater
                model: 4
                PresetButton {
                    required property int index
                    objectName: "preset." + (index + 1)
                    text: String(index + 1)
                    color: {
                        var h = handlers.count > index ? handlers.itemAt(index) : null
                        return root.colorOf(h ? h.current : -1)
                    }
                    checked: root.selectedPreset === index
                    onClicked: root.selectedPreset = index
                }
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: presets.bottom
            anchors.topMargin: 18
            text: "CH1 PRESET"
            color: "#ffffff"
            font.family: TKStyle.current.text.font.family
            font.pixelSize: 24
            font.bold: true
        }
    }

    RoundedRectangle {
        id: lower
        anchors.top: upper.bottom
        width: parent.width
        height: parent.height - upper.height
        color: "#0f1216"
        radius: 12; bottomLeftRound: true
        bottomRightRound: true

        // Points from the colours up to the presets.
        Shape {
            anchors.horizontalCenter: parent.horizontalCenter
            y: -17
            width: 38
            height: 17
            ShapePath {
                strokeWidth: -1
                fillColor: "#0f1216"
                startX: 0; startY: 17
                PathLine { x: 19; y: 0 }
                PathLine { x: 38; y: 17 }
                PathLine { x: 0; y: 17 }
            }
        }

        Grid {
            anchors.centerIn: parent
            columns: 3
            columnSpacing: 30
            rowSpacing: 30
            Repeater {
                id: colorRepeater
                model: root.colorNames
                ColorButton {
                    required property string modelData
                    required property int index
                    objectName: "color." + modelData
                    color: root.colorOf(index)
                    checked: {
                        var h = handlers.count > root.selectedPreset ? handlers.itemAt(root.selectedPreset) : null
                        return h !== null && h.current === index
                    }
                    onClicked: {
                        var h = handlers.itemAt(root.selectedPreset)
                        if (h)
                            h.setCurrent(index)
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Common
import ruvaka.rqframework
import TKController
import TKController.DetailMode
import TKController.DebugPanel

// The voice changer of microphone channel 1: pitch and formant, and one of four voice
// effects with the controls of the effect chosen.
Item {
    id: root

    readonly property string deviceID: TK46ConnectionWatcher.currentDeviceID
    // The effect whose controls are shown; none for an index the screen does not know.
    readonly property int effectIndex: effectType.current

    // The pitch fixer's keys: the keyboard's property and the parameter it shows.
    readonly property var pitchKeys: [
        { key: "keyCChecked", param: RQParamID.MIC1_VT_EFF_CRRT_C },
        { key: "keyCSharpChecked", param: RQParamID.MIC1_VT_EFF_CRRT_CS },
        { key: "keyDChecked", param: RQParamID.MIC1_VT_EFF_CRRT_D },
        { key: "keyDSharpChecked", param: RQParamID.MIC1_VT_EFF_CRRT_DS },
        { key: "keyEChecked", param: RQParamID.MIC1_VT_EFF_CRRT_E },
        { key: "keyFChecked", param: RQParamID.MIC1_VT_EFF_CRRT_F },
        { key: "keyFSharpChecked", param: RQParamID.MIC1_VT_EFF_CRRT_FS },
        { key: "keyGChecked", param: RQParamID.MIC1_VT_EFF_CRRT_G },
        { key: "keyGSharpChecked", param: RQParamID.MIC1_VT_EFF_CRRT_GS },
        { key: "keyAChecked", param: RQParamID.MIC1_VT_EFF_CRRT_A },
        { key: "keyASharpChecked", param: RQParamID.MIC1_VT_EFF_CRRT_AS },
        { key: "keyBChecked", param: RQParamID.MIC1_VT_EFF_CRRT_B }
    ]

    RQIndexParamHandler { id: effectType; deviceID: root.deviceID; paramID: RQParamID.MIC1_VT_EFF_TYPE }

    component Heading: Row {
        property alias text: headingText.text
        property alias deviceID: headingSwitch.deviceID
        property alias paramID: headingSwitch.paramID
        spacing: 12
        Text {
            id: headingText
            anchors.verticalCenter: parent.verticalCenter
            font: TKControllerStyle.current.detailPopup.body.headingText.font
            color: TKControllerStyle.current.detailPopup.body.headingText.color
        }
        TKSwitch {
            id: headingSwitch
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 60

        Heading { text: "VOICE CHANGER"; deviceID: root.deviceID; paramID: RQParamID.MIC1_VT_ONF }
        Item { width: 1; height: 40 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 72
            DetailParameterControl { objectName: "pitch"; titleText: "PITCH"; paramID: RQParamID.MIC1_VT_VH_TRANS; type: "type_Pan" }
            DetailParameterControl { objectName: "formant"; titleText: "FORMANT"; paramID: RQParamID.MIC1_VT_VH_FORMANT; type: "type_Pan" }
        }
        Item { width: 1; height: 80 }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: effectColumn.width + 2 * 50
            height: effectColumn.height + 2 * 25
            radius: 12
            color: "transparent"
            border.width: 2
            border.color: "#3f3f3f"

            Column {
                id: effectColumn
                x: 50
                y: 25
                spacing: 24
                Heading { text: "VOICE EFFECT"; deviceID: root.deviceID; paramID: RQParamID.MIC1_VT_EFF_ONF }
                TKSegmentedControl {
                    objectName: "effectType"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 500
                    deviceID: root.deviceID
                    paramID: RQParamID.MIC1_VT_EFF_TYPE
                    model: ["Dual Pitch", "Radio Voice", "Tremolo", "Pitch Fix"]
                }
                Item {
                    objectName: "effectArea"
                    width: 662
                    height: 180

                    component EffectGrid: GridLayout {
                        columns: 2
                        columnSpacing: 72
                        rowSpacing: 12
                    }

                    EffectGrid {
                        objectName: "dualPitchControls"
                        visible: root.effectIndex === 0
                        DetailParameterControl { titleText: "PITCH 1"; paramID: RQParamID.MIC1_VT_EFF_PTCH_PTCH1; type: "type_Pan" }
                        DetailParameterControl { titleText: "PITCH 2"; paramID: RQParamID.MIC1_VT_EFF_PTCH_PTCH2; type: "type_Pan" }
                        DetailParameterControl { titleText: "FINE 1"; paramID: RQParamID.MIC1_VT_EFF_PTCH_FINE1; type: "type_Pan" }
                        DetailParameterControl { titleText: "FINE 2"; paramID: RQParamID.MIC1_VT_EFF_PTCH_FINE2; type: "type_Pan" }
                        DetailParameterControl { titleText: "LEVEL 1"; paramID: RQParamID.MIC1_VT_EFF_PTCH_LVL1 }
                        DetailParameterControl { titleText: "LEVEL 2"; paramID: RQParamID.MIC1_VT_EFF_PTCH_LVL2 }
                    }
                    EffectGrid {
                        objectName: "radioVoiceControls"
                        visible: root.effectIndex === 1
                        DetailParameterControl { titleText: "CUTOFF OFFSET"; paramID: RQParamID.MIC1_VT_EFF_RADIO_COF }
                        DetailParameterControl { titleText: "DRIVE"; paramID: RQParamID.MIC1_VT_EFF_RADIO_DRV }
                        DetailParameterControl { titleText: "LPF"; paramID: RQParamID.MIC1_VT_EFF_RADIO_LPF_COF }
                    }
                    EffectGrid {
                        objectName: "tremoloControls"
                        visible: root.effectIndex === 2
                        DetailParameterControl { titleText: "SPEED"; paramID: RQParamID.MIC1_VT_EFF_TRML_SPD }
                        DetailParameterControl { titleText: "DEPTH"; paramID: RQParamID.MIC1_VT_EFF_TRML_DPTH }
                    }
                    EffectGrid {
                        objectName: "pitchFixControls"
                        visible: root.effectIndex === 3
                        anchors.fill: parent

                        GridLayout {
                            Layout.row: 0
                            Layout.column: 0
                            Layout.rowSpan: 2
                            Layout.preferredWidth: 295
                            Layout.alignment: Qt.AlignTop
                            columns: 2
                            columnSpacing: 10
                            ParameterControlText { text: "KEY" }
                            TKDropdownList {
                                objectName: "rootKey"
                                Layout.preferredWidth: 150
                                Layout.preferredHeight: 30
                                backgroundColor: "transparent"
                                deviceID: root.deviceID
                                paramID: RQParamID.MIC1_VT_EFF_ROOT_KEY
                                model: ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
                            }
                            ParameterControlText { text: "SCALE" }
                            TKDropdownList {
                                objectName: "scale"
                                Layout.preferredWidth: 150
                                Layout.preferredHeight: 30
                                backgroundColor: "transparent"
                                deviceID: root.deviceID
                                paramID: RQParamID.MIC1_VT_EFF_SCALE
                                model: ["Custom", "Chromatic", "Single", "Major", "Natural Minor",
                                        "Harmonic Minor", "Melodic Minor", "Pentatonic"]
                            }
                        }
                        DetailParameterControl {
                            Layout.row: 2
                            Layout.column: 0
                            titleText: "MIX"
                            paramID: RQParamID.MIC1_VT_EFF_MIX_LEVEL
                        }
                        PianoKeyboard {
                            id: keyboard
                            objectName: "keyboard"
                            Layout.row: 0
                            Layout.column: 1
                            Layout.rowSpan: 3
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                        }
                    }
                }
            }
        }
    }

    // Each key shows its parameter's index 1 and writes a toggle in index form; what the
    // mixer then holds is what the key shows, also when it refused the change.
    Repeater {
        model: root.pitchKeys
        Item {
            required property var modelData
            readonly property bool shown: keyboard[modelData.key]
            function show() { keyboard[modelData.key] = handler.current === 1 }
            onShownChanged: {
                if (shown === (handler.current === 1))
                    return
                handler.setCurrent(shown ? 1 : 0)
                show()
            }
            RQIndexParamHandler {
                id: handler
                deviceID: root.deviceID
                paramID: modelData.param
                onCurrentChanged: parent.show()
                Component.onCompleted: parent.show()
            }
        }
    }

    // Developer mode: how hard the pitch fixer corrects.
    FloatingPanel {
        objectName: "voiceChangerPanel"
        title: "Voice Changer"
        width: 400
        initialX: 50
        initialY: 50
        visible: TKApplication.developerMode && TKApplication.developerControls.voiceChanger && root.visible
        body: RowLayout {
            spacing: 12
            Text {
                text: "MIC1_VT_EFF_CRRT_MODE"
                color: "#ffffff"
                font: TKStyle.current.text.font
            }
            TKDropdownList {
                Layout.fillWidth: true
                deviceID: root.deviceID
                paramID: RQParamID.MIC1_VT_EFF_CRRT_MODE
                model: ["CorrectSoft", "CorrectHard"]
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Common
import TKController
import ruvaka.rqframework

// Every shared control on the fake mixer, for a person to look at.
Window {
    id: win
    width: 1018
    height: 720
    visible: true
    color: "#1e1f22"
    title: "Controls gallery"

    readonly property string dev: TK46ConnectionWatcher.currentDeviceID

    function openModal() {
        modal.open()
        dropdown.popup.open()
    }

    component Caption: Text {
        color: "#9a9da3"
        font.family: TKStyle.current.text.font.family
        font.pixelSize: 11
    }
    component Cell: Column {
        property alias caption: cap.text
        spacing: 6
        Caption { id: cap }
    }

    Flow {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 22

        Cell {
            caption: "TKSlider / TKPanSlider / with tool tip"
            TKSlider { deviceID: win.dev; paramID: RQParamID.MIC1_LEVEL }
            TKSlider { deviceID: win.dev; paramID: RQParamID.MIC1_LEVEL; enabled: false }
            TKPanSlider { width: 200; deviceID: win.dev; paramID: RQParamID.MIC1_PAN }
            TKSliderWithToolTip {
                id: tipSlider
                topPadding: 60
                height: 94
                deviceID: win.dev
                paramID: RQParamID.MIC1_LEVEL
                Component.onCompleted: toolTip.shown = true
            }
        }
        Cell {
            caption: "TKDial (binary, index, large)"
            Row {
                spacing: 10
                TKDial { deviceID: win.dev; paramID: RQParamID.MIC1_P48V }
                TKDial { deviceID: win.dev; paramID: RQParamID.MIC1_LEVEL }
                TKDial { width: 80; height: 80; deviceID: win.dev; paramID: RQParamID.MIC1_INPUT_SELECT }
            }
            Caption { text: "TKSwitch (on, off, reverse, disabled)" }
            Row {
                spacing: 8
                TKSwitch { deviceID: win.dev; paramID: RQParamID.MIC1_MUTE_ONF }
                TKSwitch { checked: false }
                TKSwitch { deviceID: win.dev; paramID: RQParamID.MIC1_MUTE_ONF; reverse: true }
                TKSwitch { checked: true; enabled: false }
            }
            TKSwitch { text: "Phantom power"; deviceID: win.dev; paramID: RQParamID.MIC1_P48V }
        }
        Cell {
            caption: "Toggle buttons"
            Row {
                spacing: 8
                TKToggleButton { text: "ON"; checked: true }
                TKToggleButton { text: "OFF" }
                TKToggleButtonOutline { text: "Outline"; checked: true }
                TKToggleButtonOutline { text: "Outline" }
            }
            Row {
                spacing: 8
                TKParamToggleButton { text: "Mute"; deviceID: win.dev; paramID: RQParamID.MIC1_MUTE_ONF }
                TK1KnobButton { deviceID: win.dev; paramID: RQParamID.MIC1_P48V }
                TKToggleButton { text: "Disabled"; enabled: false }
            }
            Caption { text: "TKStreamingLamp / TKCheckBox / BasicCheckBox" }
            Row {
                spacing: 16
                TKStreamingLamp { deviceID: win.dev; paramID: RQParamID.MIC1_MUTE_ONF }
                TKStreamingLamp { deviceID: win.dev; paramID: RQParamID.MIC1_MUTE_ONF; reverse: true }
                TKCheckBox { text: "Check"; checked: true }
                BasicCheckBox { text: "Don't ask" }
            }
        }
        Cell {
            caption: "TKSegmentedControl / TKDropdownList / PresetDropdownList"
            TKSegmentedControl { width: 260; model: ["Mic", "Line", "Inst", "USB"]; deviceID: win.dev; paramID: RQParamID.MIC1_INPUT_SELECT }
            TKSegmentedControl {
                width: 260
                layoutDirection: Qt.RightToLeft
                model: [{ text: "Sing", iconSource: "qrc:/gallery/note.svg" }, { text: "Talk", iconSource: "qrc:/gallery/note.svg" }, { iconSource: "qrc:/gallery/note.svg" }]
                currentIndex: 0
            }
            Row {
                spacing: 10
                TKDropdownList { id: dropdown; model: ["Mic", "Line", "Inst", "USB"]; deviceID: win.dev; paramID: RQParamID.MIC1_INPUT_SELECT }
                TKDropdownList { model: [] }
                PresetDropdownList {}
            }
        }
        Cell {
            caption: "ParamEditField / TKTextField / ParamText / TKText"
            Row {
                spacing: 10
                ParamEditField { deviceID: win.dev; paramID: RQParamID.MIC1_LEVEL }
                ParamEditField { id: editing; width: 100; deviceID: win.dev; paramID: RQParamID.MIC1_EQ_NAME_STR; textAlign: "left" }
                ParamText { deviceID: win.dev; paramID: RQParamID.MIC1_LEVEL; color: "white" }
            }
            TKTextField { placeholderText: "Preset name" }
            Row {
                spacing: 10
                TKText { text: "PanSliderTitle"; state: "" + TKText.PanSliderTitle }
                TKText { text: "MeterTitle"; state: "" + TKText.MeterTitle }
                OverviewBoxTitleText { text: "Overview" }
                ParameterControlText { text: "Control" }
            }
        }
        Cell {
            caption: "TKLevelMeter / TKGRMeter (upright, light, landscape)"
            Row {
                spacing: 6
                Repeater {
                    model: [0, 1, 2, 3, 4]
                    TKLevelMeter {
                        required property int modelData
                        deviceID: win.dev
                        meterID: RQMeterID.Input_Ch1 + modelData
                        updateTimer: TimerPool.meterTimerDefault
                        backgroundColorLightness: modelData === 4
                    }
                }
                TKGRMeter { deviceID: win.dev; meterID: RQMeterID.Input_Ch3; updateTimer: TimerPool.meterTimerDefault }
                Column {
                    spacing: 6
                    TKLevelMeter { landscape: true; deviceID: win.dev; meterID: RQMeterID.Input_Ch2; updateTimer: TimerPool.meterTimerDefault }
                    TKLevelMeter { landscape: true; deviceID: win.dev; meterID: RQMeterID.Input_Ch5; updateTimer: TimerPool.meterTimerDefault }
                }
            }
        }
        Cell {
            caption: "PianoKeyboard"
            PianoKeyboard { width: 300; height: 140; keyCChecked: true; keyEChecked: true; keyGChecked: true; keyASharpChecked: true }
        }
        Cell {
            caption: "Buttons, progress, wire"
            Row {
                spacing: 10
                BasicButton { text: "OK" }
                BasicOutlineButton { text: "Outline" }
                BasicOutlineButton { text: "Off"; enabled: false }
                CloseButton {}
            }
            Row {
                spacing: 10
                CircularProgressBar { size: 70; value: 0.65; animationDuration: 0 }
                CircularProgressBar { size: 70; value: 1; animationDuration: 0; primaryColor: "#77c033" }
                Rectangle { width: 70; height: 50; color: "transparent"; OutlineWire { anchors.fill: parent } }
            }
        }
    }

    BasicModal {
        id: modal
        width: 380
        contentItem: Column {
            spacing: 16
            HeaderText { width: modal.availableWidth; horizontalAlignment: Text.AlignHCenter; text: "Set to 1-knob Mode?" }
            BodyText { width: modal.availableWidth; horizontalAlignment: Text.AlignHCenter; text: "MAXIMIZER settings will be changed." }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                BasicButton { text: "Cancel" }
                BasicButton { text: "YES" }
            }
        }
    }
}

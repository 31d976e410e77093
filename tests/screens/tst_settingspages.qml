import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import QtTest
import ruvaka.rqframework
import Common
import TKController

// The settings pages over the fake virtual mixer: each control against its parameter, and the
// rules between them.
TestCase {
    id: testCase
    name: "SettingsPages"
    when: windowShown

    readonly property string dev: "tk46-virtual-device"
    property var window: null

    Component {
        id: windowComponent
        Window {
            property Item page: null
            width: 868 - 250
            height: 720
            visible: true
            color: "#1c1e20"
        }
    }

    function openPage(name) {
        window = windowComponent.createObject(null)
        var c = Qt.createComponent("qrc:/TKController/Menu/Settings/" + name + ".qml")
        compare(c.status, Component.Ready, c.errorString())
        var page = c.createObject(window.contentItem, { width: window.width, height: window.height })
        verify(page)
        window.page = page
        tryCompare(window, "active", true, 10000)
        return page
    }

    // The row of a page by its object name, found through the visual tree.
    function row(name, root) {
        var r = findChild(root || window.contentItem, name)
        verify(r, name)
        return r
    }

    // Clicks segment `index` of a segmented control, whichever way it is laid out.
    function clickSegment(control, index) {
        var count = control.model.length
        var w = control.width / count
        var x = control.layoutDirection === Qt.LeftToRight ? (index + 0.5) * w : control.width - (index + 0.5) * w
        mouseClick(control, x, control.height / 2)
    }

    function cleanup() {
        if (window) {
            window.destroy()
            window = null
        }
        world.reset(false)
        TKApplication.soundSettingsMode = "none"
        TKApplication.dialInputMode = Dial.Circular
    }

    // Check rows and segments against the parameter they write.
    function test_rowWritesItsParameter_data() {
        return [
            { tag: "FOOT SW TAP TEMPO", page: "AssignableFootSwitch", row: "footSwitch.1", param: RQParamID.FOOT_SW_SELECT, index: 1 },
            { tag: "FOOT SW OUTPUT DIMMER", page: "AssignableFootSwitch", row: "footSwitch.3", param: RQParamID.FOOT_SW_SELECT, index: 3 },
            { tag: "Select Mix Out AUX", page: "Output", row: "mainOut.3", param: RQParamID.MAINOUT_SELECT, index: 3 },
            { tag: "LINE 7/8 OUT STREAMING", page: "Output", row: "auxOut.1", param: RQParamID.AUXOUT_SELECT, index: 1 },
            { tag: "HEADSET MIC Gain Low", page: "HeadsetGain", segmented: "headsetGainRow", segment: 2, param: RQParamID.MIC1_HEADSET_GAIN, index: 2 },
            { tag: "HEADSET MIC Gain High", page: "HeadsetGain", segmented: "headsetGainRow", segment: 0, param: RQParamID.MIC1_HEADSET_GAIN, index: 0 },
            { tag: "LED Brightness Low", page: "Options", segmented: "ledBrightnessRow", segment: 0, param: RQParamID.LED_BRIGHTNESS, index: 0 }
        ]
    }
    function test_rowWritesItsParameter(data) {
        openPage(data.page)
        if (data.row) {
            var r = row(data.row)
            mouseClick(r)
            compare(world.index(dev, data.param), data.index)
            verify(r.checked)
            // A second click keeps the row checked.
            mouseClick(r)
            verify(r.checked)
        } else {
            var control = row(data.segmented).segmentedControl
            clickSegment(control, data.segment)
            compare(world.index(dev, data.param), data.index)
        }
        // And the mixer's change shows on the page.
        world.setIndex(dev, data.param, 0)
        if (data.row)
            tryCompare(row(data.row), "checked", data.index === 0)
        else
            tryCompare(row(data.segmented).segmentedControl, "currentIndex", 0)
    }

    function test_headsetGainReadsRightToLeft() {
        openPage("HeadsetGain")
        var control = row("headsetGainRow").segmentedControl
        // "Low" (index 2) is the leftmost segment.
        mouseClick(control, 5, control.height / 2)
        compare(world.index(dev, RQParamID.MIC1_HEADSET_GAIN), 2)
        // At the width the menu gives its pages beside the settings list (868 less 300), the
        // label is whole and keeps clear of the control.
        window.page.width = 568
        var label = row("headsetGainRow").labelText
        verify(!label.truncated)
        var textEnd = label.mapToItem(control.parent, label.contentWidth, 0).x
        verify(textEnd + 8 <= control.x, "text ends at " + textEnd + ", control starts at " + control.x)
    }

    function test_mixMinusSwitches() {
        openPage("MixMinus")
        var own1 = row("mixMinus." + RQParamID.MIX_MINUS1_MIC1_ONF)
        var own2 = row("mixMinus." + RQParamID.MIX_MINUS2_MIC2_ONF)
        verify(!own1.enabled && !own2.enabled, "a phone's own channel is fixed")
        var other = row("mixMinus." + RQParamID.MIX_MINUS2_STEREO34_ONF)
        verify(other.enabled)
        other.switchControl.toggle()
        compare(world.index(dev, RQParamID.MIX_MINUS2_STEREO34_ONF), 0)
    }

    function test_footSwitchGroups_data() {
        return [
            { tag: "INPUT MUTE", index: 0, group: "mute-master" },
            { tag: "TAP TEMPO", index: 1, group: "" },
            { tag: "VOICE EFFECT", index: 2, group: "" },
            { tag: "OUTPUT DIMMER", index: 3, group: "output-dimmer" },
            { tag: "out of range", index: 6, group: "" }
        ]
    }
    function test_footSwitchGroups(data) {
        var page = openPage("AssignableFootSwitch")
        world.setIndex(dev, RQParamID.FOOT_SW_SELECT, data.index)
        tryCompare(row("group.mute-master"), "visible", data.group === "mute-master")
        compare(row("group.output-dimmer").visible, data.group === "output-dimmer")
        for (var i = 0; i < 4; ++i)
            compare(row("footSwitch." + i).checked, i === data.index, "row " + i)
    }

    function test_stereoPairDisablesTheSecondChannelsMuteSafe() {
        openPage("AssignableFootSwitch")
        verify(row("muteSafe.CH 2").enabled)
        world.setIndex(dev, RQParamID.MIC1_PAIR, 1)
        tryCompare(row("muteSafe.CH 2"), "enabled", false)
        verify(!row("muteSafe.FX 2").enabled)
        verify(row("muteSafe.CH 1").enabled && row("muteSafe.FX 1").enabled)
    }

    function test_stereoPairOnAsksOffDoesNot() {
        TKApplication.soundSettingsMode = "detail"
        var page = openPage("StereoPair")
        mouseClick(page.clickCatcher)
        tryCompare(page.confirmWindow, "opened", true)
        compare(world.index(dev, RQParamID.MIC1_PAIR), 0)
        verify(page.confirmWindow.descriptionText.indexOf("・The operation of CH2 will be disabled.") >= 0)
        page.confirmWindow.rejected()
        tryCompare(page.confirmWindow, "visible", false)
        compare(world.index(dev, RQParamID.MIC1_PAIR), 0)

        mouseClick(page.clickCatcher)
        tryCompare(page.confirmWindow, "opened", true)
        page.confirmWindow.accepted()
        tryCompare(page.confirmWindow, "visible", false)
        compare(world.index(dev, RQParamID.MIC1_PAIR), 1)
        tryCompare(page.switchRow.switchControl, "checked", true)

        mouseClick(page.clickCatcher)
        compare(world.index(dev, RQParamID.MIC1_PAIR), 0)
        verify(!page.confirmWindow.opened)

        TKApplication.soundSettingsMode = "simple"
        verify(!page.switchRow.enabled)
    }

    function test_linkedMixOutHidesItsSelection() {
        var page = openPage("Output")
        verify(page.mixOutGroup.visible)
        row("mixOutLinkRow").switchControl.toggle()
        compare(world.index(dev, RQParamID.MIXOUT_LINK_TO_MONITOR_ONF), 1)
        verify(!page.mixOutGroup.visible)
        world.setIndex(dev, RQParamID.MIXOUT_LINK_TO_MONITOR_ONF, 0)
        tryCompare(page.mixOutGroup, "visible", true)
    }

    function test_refusedDelayTextLeavesTheValue() {
        var page = openPage("Output")
        world.setIndex(dev, RQParamID.OUTPUT_DELAY_FRAME, 4)
        var field = page.delayFrameRow.paramEditField
        tryVerify(function () { return field.dbText !== "" })
        var before = field.dbText
        // The field is at the foot of the page.
        page.contentY = page.contentHeight - page.height
        waitForRendering(page)
        mouseDoubleClickSequence(field)
        verify(field.isEditing)
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_B)
        keyClick(Qt.Key_Return)
        verify(!field.isEditing)
        compare(world.index(dev, RQParamID.OUTPUT_DELAY_FRAME), 4)
        compare(field.dbText, before)
    }

    function test_presetColourChangesOnlyItsPreset() {
        var page = openPage("Ch1PresetLEDColor")
        var panel = page.panel
        mouseClick(findChild(panel, "preset.3"))
        compare(panel.selectedPreset, 2)
        verify(findChild(panel, "color.orange").checked, "preset 3 starts orange")
        mouseClick(findChild(panel, "color.green"))
        compare(world.index(dev, RQParamID.PRESET3_COLOR), 5)
        compare(world.index(dev, RQParamID.PRESET1_COLOR), 0)
        compare(world.index(dev, RQParamID.PRESET2_COLOR), 1)
        compare(world.index(dev, RQParamID.PRESET4_COLOR), 3)
        tryCompare(findChild(panel, "preset.3"), "color", TKControllerStyle.current.colors.presetColors.green)
        verify(findChild(panel, "color.green").checked)
        verify(!findChild(panel, "color.orange").checked)
    }

    function test_knobModeFollowsTheApplication() {
        openPage("Options")
        var control = row("knobModeRow").segmentedControl
        compare(control.currentIndex, 0)
        clickSegment(control, 1)
        compare(TKApplication.dialInputMode, Dial.Vertical)
        compare(control.currentIndex, 1)
        TKApplication.dialInputMode = Dial.Circular
        compare(control.currentIndex, 0)
        TKApplication.dialInputMode = Dial.Horizontal
        compare(control.currentIndex, -1)
    }

    function test_languageRowWaitsUnderTheOverlay() {
        var page = openPage("Language")
        page.languageSelector.currentLanguage = "en_US"
        compare(page.languageSelector.currentLanguage, "en_US")
        verify(row("language.en_US").checked)
        mouseClick(row("language.ja_JP"))
        tryCompare(page.overlay, "opened", true)
        compare(page.languageSelector.currentLanguage, "en_US")
        verify(!row("language.ja_JP").checked, "checked once the language has changed")
        tryCompare(page.languageSelector, "currentLanguage", "ja_JP", 10000)
        verify(row("language.ja_JP").checked)
        tryCompare(page.overlay, "visible", false)
        page.languageSelector.currentLanguage = "en_US"
    }
}

import QtQuick
import QtTest
import ruvaka.rqframework
import Common
import TKController
import TKController.DetailMode
import TKController.DetailMode.DetailView

// The voice changer, amp, effect, ducker, maximizer and monitor-mix pages over the fake
// world: what each shows for the mixer's values, and what each writes for the user's input.
Item {
    id: top
    width: 984
    height: 700

    function dev() { return TK46ConnectionWatcher.currentDeviceID }

    Component { id: duckerComponent; DuckerDetailView { width: 984; height: 700 } }
    Component { id: streamingComponent; StreamingDetailView { width: 984; height: 700 } }
    Component { id: monitorComponent; MonitorMixDetailView { width: 984; height: 700 } }
    Component { id: fxComponent; FXDetailView { width: 864; height: 700 } }
    Component { id: voiceComponent; VoiceChangerDetailView { width: 864; height: 700 } }
    Component { id: ampComponent; AMPDetailView { width: 864; height: 700 } }

    TestCase {
        name: "GraphStepping"

        function test_normalisedRoundTrip_data() {
            return [
                { tag: "bottom", min: 0, max: 40, index: 0 },
                { tag: "inside", min: 0, max: 40, index: 13 },
                { tag: "top", min: 0, max: 40, index: 40 },
                { tag: "negative range", min: -30, max: 10, index: -7 },
            ]
        }
        function test_normalisedRoundTrip(data) {
            var p = DetailLogic.normalised(data.index, data.min, data.max)
            verify(p >= 0 && p <= 1)
            compare(DetailLogic.denormalised(p, data.min, data.max), data.index)
        }

        // A parameter without a range, or a drag reported past the ends, stays a number in range.
        function test_degenerateInput() {
            compare(DetailLogic.normalised(5, 5, 5), 0)
            compare(DetailLogic.denormalised(0.5, 5, 5), 5)
            compare(DetailLogic.denormalised(1.7, 0, 40), 40)
            compare(DetailLogic.denormalised(-0.2, 0, 40), 0)
            compare(DetailLogic.denormalised(NaN, 0, 40), 0)
        }

        // Away from the user is up on every system but the one that reports the wheel the natural way.
        function test_wheel_data() {
            return [
                { tag: "linux away", os: "linux", delta: 120, step: 1 },
                { tag: "linux toward", os: "linux", delta: -120, step: -1 },
                { tag: "windows away", os: "windows", delta: 120, step: 1 },
                { tag: "mac away", os: "osx", delta: 120, step: -1 },
                { tag: "small delta", os: "linux", delta: 10, step: 0 },
            ]
        }
        function test_wheel(data) {
            compare(DetailLogic.wheelStep(0, data.delta, data.os).step, data.step)
        }

        function test_smallDeltasAddUp() {
            var r = DetailLogic.wheelStep(0, 10, "linux")
            compare(r.step, 0)
            r = DetailLogic.wheelStep(r.sum, 10, "linux")
            compare(r.step, 1)
            compare(r.sum, 0)
        }
    }

    TestCase {
        name: "DuckerDetailView"
        when: windowShown

        property var view: null

        function init() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true)
            view = createTemporaryObject(duckerComponent, top)
            verify(view)
        }

        function test_upAtMaximumWritesTheMaximum() {
            world.setIndex(dev(), RQParamID.DUCKER1_RANGE, 40)
            compare(view.graph.selectedHandle, "range")
            view.graph.forceActiveFocus()
            world.clearWrites()
            keyClick(Qt.Key_Up)
            compare(world.index(dev(), RQParamID.DUCKER1_RANGE), 40)
            compare(world.writes(), [RQParamID.DUCKER1_RANGE])
            keyClick(Qt.Key_Left)
            compare(world.index(dev(), RQParamID.DUCKER1_RANGE), 39)
        }

        function test_wheelAwayStepsUp() {
            var area = findChild(view, "graphStepArea")
            mouseWheel(area, area.width / 2, area.height / 2, 0, 120)
            compare(world.index(dev(), RQParamID.DUCKER1_RANGE), 21)
            mouseWheel(area, area.width / 2, area.height / 2, 0, -120)
            compare(world.index(dev(), RQParamID.DUCKER1_RANGE), 20)
        }

        function test_dragWritesTheNearestIndex() {
            view.graph.attackDragged({ current: 0.254 })
            compare(world.index(dev(), RQParamID.DUCKER1_ATTACK), 25)
            compare(view.graph.attack, 0.25)
        }

        function test_switchingOffGreysTheGraph() {
            var colors = TKControllerStyle.current.colors.ducker
            compare(view.graph.strokeColor, colors.stroke.active)
            world.setIndex(dev(), RQParamID.DUCKER1_ONF, 0)
            compare(view.graph.strokeColor, colors.stroke.inactive)
            compare(view.graph.fillColor, colors.fill.inactive)
        }

        function test_secondPairRebindsEverything() {
            world.setIndex(dev(), RQParamID.DUCKER2_RANGE, 10)
            view.channel = DuckerDetailView.ChannelType.CH56
            compare(findChild(view, "headerTitle").text, "CH 5/6")
            compare(view.graph.range, 0.25)
            compare(findChild(view, "threshold").paramID, RQParamID.DUCKER2_THRESHOLD)
            compare(findChild(view, "duckerSource").paramID, RQParamID.DUCKER2_SRC)
            compare(findChild(view, "inMeter").leftMeterID, RQMeterID.Input_Ch5_Post_Fader)
            compare(findChild(view, "outMeter").rightMeterID, RQMeterID.Input_Ch6_Ducker_Out)
            compare(view.graph.strokeColor, TKControllerStyle.current.colors.ducker.stroke.inactive)
        }
    }

    TestCase {
        name: "StreamingDetailView"
        when: windowShown

        property var view: null

        function init() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true)
            view = createTemporaryObject(streamingComponent, top)
            verify(view)
        }

        function bandGraph(band) { return findChild(findChild(view, band), "compGraph") }

        function press(name) {
            var item = findChild(view, name)
            verify(item, name)
            mousePress(item, 4, 4)
            mouseRelease(item, 4, 4)
        }

        function test_bandSelection_data() {
            return [
                { tag: "low", band: "lowComp", name: "LOW", threshold: RQParamID.MBC_LOW_THRESHOLD },
                { tag: "mid", band: "midComp", name: "MID", threshold: RQParamID.MBC_MID_THRESHOLD },
                { tag: "high", band: "highComp", name: "HIGH", threshold: RQParamID.MBC_HIGH_THRESHOLD },
            ]
        }
        // One release time serves all three bands; the multiband graph brings its own set back.
        function test_bandSelection(data) {
            press(data.band)
            compare(findChild(view, "bandName").text, data.name)
            compare(findChild(view, "bandThreshold").paramID, data.threshold)
            compare(findChild(view, "bandRelease").paramID, RQParamID.MBC_RELEASE)
            compare(bandGraph(data.band).graphBorder.border.color, Qt.color("white"))
            verify(!findChild(view, "multibandControls").visible)
            press("multibandArea")
            compare(view.selected, "multiband")
            verify(findChild(view, "multibandControls").visible)
            compare(bandGraph(data.band).graphBorder.border.color, Qt.color("#444444"))
        }

        function test_oneKnobLocksTheDetail() {
            press("highComp")
            var bypass = findChild(view, "bypassButton")
            verify(bypass.enabled)
            verify(!findChild(view, "oneKnobLevel").visible)
            world.setIndex(dev(), RQParamID.MBC_1KNOB_ONF, 1)
            verify(!bypass.enabled)
            verify(!findChild(view, "bandThreshold").enabled)
            verify(!view.multibandGraph.enabled)
            verify(!bandGraph("lowComp").bandVisible)
            verify(findChild(view, "oneKnobLevel").visible)
            // Still selectable while locked.
            press("multibandArea")
            compare(view.selected, "multiband")
            verify(!findChild(view, "lowGain").enabled)
        }

        function test_bypassGreysOnlyItsBand() {
            var c = TKControllerStyle.current.colors.mbc
            world.setIndex(dev(), RQParamID.MBC_HIGH_BYPASS, 1)
            compare(bandGraph("highComp").strokeColor, c.highBand.stroke.inactive)
            compare(bandGraph("midComp").strokeColor, c.midBand.stroke.active)
            compare(bandGraph("lowComp").fillColor, c.lowBand.fill.active)
            compare(view.multibandGraph.highBandColor, c.highBand.stroke.active)
            world.setIndex(dev(), RQParamID.MBC_ONF, 0)
            compare(bandGraph("lowComp").strokeColor, c.lowBand.stroke.inactive)
            compare(view.multibandGraph.lowBandColor, c.lowBand.stroke.inactive)
        }

        function test_multibandHandlesStep() {
            var area = findChild(view, "multibandArea")
            compare(view.multibandGraph.selectedHandle, "lowGain")
            mouseWheel(area, 10, 10, 0, 120)
            compare(world.index(dev(), RQParamID.MBC_LOW_GAIN), 26)
            view.multibandGraph.mhXoverDragged({ current: 1 })
            compare(world.index(dev(), RQParamID.MBC_XOVER_MH), 50)
            view.multibandGraph.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(world.index(dev(), RQParamID.MBC_LOW_GAIN), 25)
            // Locked: the wheel does nothing.
            world.setIndex(dev(), RQParamID.MBC_1KNOB_ONF, 1)
            mouseWheel(area, 10, 10, 0, 120)
            compare(world.index(dev(), RQParamID.MBC_LOW_GAIN), 25)
        }

        function test_gainReductionMetersReadTheCurve() {
            for (var band of ["lowComp", "midComp", "highComp"])
                compare(findChild(findChild(view, band), "grMeter").expression, RQMeterDataAccessor.Normalized, band)
        }
    }

    TestCase {
        name: "MonitorMixDetailView"
        when: windowShown

        property var view: null

        function init() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true)
            view = createTemporaryObject(monitorComponent, top)
            verify(view)
        }

        function strip(i) { return findChild(view, "strip" + i) }

        function test_faderTable() {
            compare(DetailLogic.handlePosFromIndex.length, 128)
            compare(DetailLogic.handlePosFromIndex[64], 77.20)
            compare(DetailLogic.nearestFaderIndex(50), 43)
            // Exactly between two entries: the lower index.
            compare(DetailLogic.nearestFaderIndex(0.17), 0)
            compare(DetailLogic.nearestFaderIndex((49.35 + 51.22) / 2), 43)
            compare(DetailLogic.nearestFaderIndex(-5), 0)
            compare(DetailLogic.nearestFaderIndex(150), 127)
            // An index past the table from a newer mixer still puts the fader on its travel.
            compare(DetailLogic.faderPosition(200), 100)
            compare(DetailLogic.faderPosition(-3), 0)
            for (var i = 0; i < 128; ++i)
                compare(DetailLogic.nearestFaderIndex(DetailLogic.handlePosFromIndex[i]), i)
        }

        // At nominal the handle's centre is level with the nominal dots.
        function test_nominalLevelWithTheDots() {
            var s = strip(0)
            var fader = s.fader
            compare(fader.value, 77.20)
            var dot = findChild(s, "nominalDot")
            var handle = fader.handle
            var hc = handle.mapToItem(s, handle.width / 2, handle.height / 2)
            var dc = dot.mapToItem(s, dot.width / 2, dot.height / 2)
            verify(Math.abs(hc.y - dc.y) < 1.5, "handle at " + hc.y + ", dots at " + dc.y)
        }

        function test_faderWritesNearestIndex() {
            world.clearWrites()
            var fader = strip(2).fader
            fader.value = 50
            fader.moved()
            compare(world.index(dev(), RQParamID.MONITOR1_STEREO34_LEVEL), 43)
            compare(fader.value, DetailLogic.handlePosFromIndex[43])
            compare(world.writes(), [RQParamID.MONITOR1_STEREO34_LEVEL])
        }

        function test_wheelAndResetStepThroughTheParameter() {
            var fader = strip(1).fader
            fader.increased()
            compare(world.index(dev(), RQParamID.MONITOR1_MIC2_LEVEL), 65)
            compare(fader.value, DetailLogic.handlePosFromIndex[65])
            fader.initialized()
            compare(world.index(dev(), RQParamID.MONITOR1_MIC2_LEVEL), 64)
        }

        function test_allNominal() {
            world.setIndex(dev(), RQParamID.MONITOR1_MIC1_LEVEL, 10)
            world.clearWrites()
            mouseClick(findChild(view, "allNominalButton"))
            compare(world.index(dev(), RQParamID.MONITOR1_MIC1_LEVEL), 64)
            // The other five were at nominal already and are left alone.
            compare(world.writes(), [RQParamID.MONITOR1_MIC1_LEVEL])
        }

        function test_dupMix_data() {
            return [
                { tag: "online copies the main levels", online: true, want: 100 },
                { tag: "offline sets every send to 0", online: false, want: 0 },
            ]
        }
        function test_dupMix(data) {
            if (!data.online) {
                world.setOnline(false)
                tryCompare(TK46ConnectionWatcher, "online", false)
            }
            mouseClick(findChild(view, "dupMixButton"))
            for (var id of [RQParamID.MONITOR1_MIC1_LEVEL, RQParamID.MONITOR1_MIC2_LEVEL,
                            RQParamID.MONITOR1_STEREO34_LEVEL, RQParamID.MONITOR1_STEREO56_LEVEL,
                            RQParamID.MONITOR1_STEREO78_LEVEL, RQParamID.MONITOR1_SOUNDPAD_LEVEL])
                compare(world.index(dev(), id), data.want, "parameter " + id)
        }

        function test_allPreAndPost() {
            world.clearWrites()
            mouseClick(findChild(view, "allPreButton"))
            var written = world.writes()
            compare(written.length, 5)
            for (var id of [RQParamID.MONITOR1_MIC1_SEND_POINT, RQParamID.MONITOR1_STEREO78_SEND_POINT]) {
                verify(written.indexOf(id) >= 0, "parameter " + id)
                compare(world.index(dev(), id), 1)
            }
            verify(written.indexOf(RQParamID.MONITOR1_SOUNDPAD_MUTE) < 0)
            verify(written.indexOf(RQParamID.MONITOR1_SOUNDPAD_LEVEL) < 0)
            var padPre = strip(5).preButton
            verify(!padPre.enabled)
            compare(padPre.opacity, 0)
            mouseClick(findChild(view, "allPostButton"))
            compare(world.index(dev(), RQParamID.MONITOR1_MIC2_SEND_POINT), 0)
        }

        // Switching reads the other monitor's values and writes nothing.
        function test_monitorsKeepTheirOwnValues() {
            world.setIndex(dev(), RQParamID.MONITOR2_MIC1_LEVEL, 30)
            world.setIndex(dev(), RQParamID.MONITOR2_MIC1_MUTE, 1)
            world.clearWrites()
            var selector = findChild(view, "monitorSelector")
            selector.choose(1)
            compare(view.currentMonitor, "Monitor2")
            compare(strip(0).fader.value, DetailLogic.handlePosFromIndex[30])
            verify(strip(0).muteButton.checked)
            compare(findChild(view, "outMeter").leftMeterID, RQMeterID.Monitor2PostL)
            selector.choose(0)
            compare(strip(0).fader.value, 77.20)
            verify(!strip(0).muteButton.checked)
            selector.choose(1)
            compare(strip(0).fader.value, DetailLogic.handlePosFromIndex[30])
            compare(world.writes(), [])
            compare(world.index(dev(), RQParamID.MONITOR1_MIC1_LEVEL), 64)
        }
    }

    TestCase {
        name: "FXDetailView"
        when: windowShown

        property var view: null

        function init() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true)
            view = createTemporaryObject(fxComponent, top)
            verify(view)
        }

        function shown(name) {
            var item = findChild(view, name)
            verify(item, name)
            return item.visible
        }

        function test_modes_data() {
            var both = ["delayLevel", "reverbLevel"]
            var reverb = ["initialDelay", "hpf", "reverbTime", "lpf", "reverbHighDamp", "diffusion"]
            var delay = ["monoStereo", "delayTime", "feedback", "delayHighDamp"]
            return [
                { tag: "reverb", type: 0, click: "", on: reverb, off: delay.concat(both), arrow: false, buttons: false },
                { tag: "delay", type: 1, click: "", on: delay, off: reverb.concat(both), arrow: false, buttons: false },
                { tag: "combined, delay chosen", type: 2, click: "", on: delay.concat(both), off: reverb, arrow: true, buttons: true },
                { tag: "combined, reverb chosen", type: 2, click: "reverbButton", on: reverb.concat(both), off: delay, arrow: true, buttons: true },
            ]
        }
        function test_modes(data) {
            world.setIndex(dev(), RQParamID.MIC1_ECHO_EFF_TYPE, data.type)
            if (data.click !== "")
                mouseClick(findChild(view, data.click))
            for (var on of data.on)
                verify(shown(on), on + " shown")
            for (var off of data.off)
                verify(!shown(off), off + " hidden")
            compare(shown("fxArrow"), data.arrow)
            compare(findChild(view, "delayButton").enabled, data.buttons)
            compare(findChild(view, "reverbButton").enabled, data.buttons)
            // The send level keeps the last row's right cell whatever the mode.
            var send = findChild(view, "fxSendCell")
            verify(shown("fxSend"))
            compare(send.x, 295 + 75)
            compare(send.y, 4 * (52 + 12))
        }

        // Only the combined mode lets the graphs choose; the border follows the choice.
        function test_graphButtons() {
            var delayButton = findChild(view, "delayButton")
            var reverbButton = findChild(view, "reverbButton")
            mouseClick(reverbButton)
            verify(!reverbButton.checked)
            world.setIndex(dev(), RQParamID.MIC1_ECHO_EFF_TYPE, 2)
            verify(delayButton.checked)
            mouseClick(reverbButton)
            verify(reverbButton.checked)
            verify(!delayButton.checked)
        }

        function test_paired() {
            var inMeter = findChild(view, "inMeter")
            var outMeter = findChild(view, "outMeter")
            verify(findChild(view, "presetList").enabled || findChild(view, "presetList").count === 0)
            verify(!inMeter.stereo)
            compare(inMeter.leftMeterID, RQMeterID.Fx1Send)
            compare(outMeter.leftMeterID, RQMeterID.Input_FX1_OUT_L)
            world.setIndex(dev(), RQParamID.MIC1_PAIR, 1)
            verify(!findChild(view, "presetList").enabled)
            verify(inMeter.stereo)
            compare(inMeter.rightMeterID, RQMeterID.Fx2Send)
            compare(outMeter.leftMeterID, RQMeterID.FXOUT_MIX_L)
            compare(outMeter.rightMeterID, RQMeterID.FXOUT_MIX_R)
        }

        function test_secondChannel() {
            view.channel = 2
            compare(findChild(view, "typeList").paramID, RQParamID.MIC2_ECHO_EFF_TYPE)
            compare(findChild(view, "fxSend").paramID, RQParamID.MIC2_ECHO_LEVEL)
            compare(findChild(view, "inMeter").leftMeterID, RQMeterID.Fx2Send)
            compare(findChild(view, "presetList").categoryMask, 0x10000)
        }

        // A type the list does not know keeps the page as it was.
        function test_unknownTypeIndex() {
            world.setIndex(dev(), RQParamID.MIC1_ECHO_EFF_TYPE, 1)
            world.setIndex(dev(), RQParamID.MIC1_ECHO_EFF_TYPE, 3)
            compare(view.mode, "delay")
            verify(shown("delayTime"))
        }
    }

    TestCase {
        name: "VoiceChangerAndAmp"
        when: windowShown

        function init() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true)
        }

        function test_effectControls_data() {
            return [
                { tag: "dual pitch", index: 0, shown: "dualPitchControls" },
                { tag: "radio voice", index: 1, shown: "radioVoiceControls" },
                { tag: "tremolo", index: 2, shown: "tremoloControls" },
                { tag: "pitch fix", index: 3, shown: "pitchFixControls" },
                { tag: "unknown", index: 4, shown: "" },
            ]
        }
        function test_effectControls(data) {
            var view = createTemporaryObject(voiceComponent, top)
            world.setIndex(dev(), RQParamID.MIC1_VT_EFF_TYPE, data.index)
            for (var name of ["dualPitchControls", "radioVoiceControls", "tremoloControls", "pitchFixControls"])
                compare(findChild(view, name).visible, name === data.shown, name)
        }

        function test_sharpKeyWritesOnlyItself() {
            var view = createTemporaryObject(voiceComponent, top)
            world.setIndex(dev(), RQParamID.MIC1_VT_EFF_TYPE, 3)
            var keyboard = findChild(view, "keyboard")
            world.clearWrites()
            // The C# key sits over the boundary of the first two white keys, in their upper half.
            var x = keyboard.leftPadding + 0.45 * keyboard.whiteWidth + keyboard.keySpacing + 0.4 * keyboard.whiteWidth
            mouseClick(keyboard, x, keyboard.topPadding + 10)
            compare(world.writes(), [RQParamID.MIC1_VT_EFF_CRRT_CS])
            compare(world.index(dev(), RQParamID.MIC1_VT_EFF_CRRT_CS), 1)
            verify(keyboard.keyCSharpChecked)
            // The mixer's own change shows on the key.
            world.setIndex(dev(), RQParamID.MIC1_VT_EFF_CRRT_CS, 0)
            verify(!keyboard.keyCSharpChecked)
            world.setIndex(dev(), RQParamID.MIC1_VT_EFF_CRRT_G, 1)
            verify(keyboard.keyGChecked)
        }

        function firstDial(item) {
            for (var i = 0; i < item.children.length; ++i) {
                var c = item.children[i]
                if (c.dial !== undefined && c.dial.paramID === RQParamID.GAS_HI_LO)
                    return c.dial
                var inner = firstDial(c)
                if (inner)
                    return inner
            }
            return null
        }

        function test_highLowMovesTheFirstKnob() {
            var view = createTemporaryObject(ampComponent, top)
            var selector = findChild(view, "highLow")
            var dial = firstDial(findChild(view, "ampPanel"))
            verify(dial)
            compare(selector.currentIndex, 0)
            selector.choose(1)
            compare(world.index(dev(), RQParamID.GAS_HI_LO), 1)
            compare(dial.rawControl.value, 1)
            world.setIndex(dev(), RQParamID.GAS_HI_LO, 0)
            compare(selector.currentIndex, 0)
            compare(dial.rawControl.value, 0)
        }
    }

    TestCase {
        name: "DeveloperPanels"
        when: windowShown

        function cleanup() {
            TKApplication.developerMode = false
            TKApplication.developerControls.voiceChanger = false
            TKApplication.developerControls.channelFX = false
            TKApplication.developerControls.streaming = false
        }

        function test_panel_data() {
            return [
                { tag: "voice changer", component: voiceComponent, panel: "voiceChangerPanel", flag: "voiceChanger" },
                { tag: "channel FX", component: fxComponent, panel: "channelFXPanel", flag: "channelFX" },
                { tag: "streaming", component: streamingComponent, panel: "streamingPanel", flag: "streaming" },
            ]
        }
        // Shown only with developer mode and the page's own switch both on.
        function test_panel(data) {
            world.reset(true)
            var view = createTemporaryObject(data.component, top)
            var panel = findChild(view, data.panel)
            verify(panel, data.panel)
            verify(!panel.visible)
            TKApplication.developerControls[data.flag] = true
            verify(!panel.visible)
            TKApplication.developerMode = true
            verify(panel.visible)
            TKApplication.developerControls[data.flag] = false
            verify(!panel.visible)
        }
    }

    // Which parameter the control under each title writes, page by page: a wheel turn on the
    // slider a user sees under a title writes that title's parameter and nothing else.
    TestCase {
        name: "Bindings"
        when: windowShown

        function init() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true)
        }

        // The shown slider control titled `title`.
        function titled(item, title) {
            if (!item || !item.visible)
                return null
            if (item.titleText === title && item.slider !== undefined)
                return item
            for (var i = 0; i < item.children.length; ++i) {
                var found = titled(item.children[i], title)
                if (found)
                    return found
            }
            return null
        }

        function checkTable(view, table, context) {
            for (var i = 0; i < table.length; ++i) {
                var title = table[i][0]
                var control = titled(view, title)
                verify(control, context + ": " + title + " shown")
                var slider = control.slider
                world.clearWrites()
                mouseWheel(slider, slider.width / 2, slider.height / 2, 0, 120)
                mouseWheel(slider, slider.width / 2, slider.height / 2, 0, -120)
                var written = world.writes().filter(function (id, k, all) { return all.indexOf(id) === k })
                compare(written, [table[i][1]], context + ": " + title)
            }
        }

        function test_amp() {
            checkTable(createTemporaryObject(ampComponent, top), [
                ["GAIN", RQParamID.GAS_GAIN], ["BASS", RQParamID.GAS_BASS], ["M.VOLUME", RQParamID.GAS_MASTER],
                ["PRESENCE", RQParamID.GAS_PRESENCE], ["TREBLE", RQParamID.GAS_TREB],
                ["OUTPUT", RQParamID.GAS_OUTPUT], ["MIDDLE", RQParamID.GAS_MID],
            ], "amp")
        }

        function test_voiceChanger_data() {
            return [
                { tag: "dual pitch", type: 0, table: [
                    ["PITCH 1", RQParamID.MIC1_VT_EFF_PTCH_PTCH1], ["PITCH 2", RQParamID.MIC1_VT_EFF_PTCH_PTCH2],
                    ["FINE 1", RQParamID.MIC1_VT_EFF_PTCH_FINE1], ["FINE 2", RQParamID.MIC1_VT_EFF_PTCH_FINE2],
                    ["LEVEL 1", RQParamID.MIC1_VT_EFF_PTCH_LVL1], ["LEVEL 2", RQParamID.MIC1_VT_EFF_PTCH_LVL2]] },
                { tag: "radio voice", type: 1, table: [
                    ["CUTOFF OFFSET", RQParamID.MIC1_VT_EFF_RADIO_COF], ["DRIVE", RQParamID.MIC1_VT_EFF_RADIO_DRV],
                    ["LPF", RQParamID.MIC1_VT_EFF_RADIO_LPF_COF]] },
                { tag: "tremolo", type: 2, table: [
                    ["SPEED", RQParamID.MIC1_VT_EFF_TRML_SPD], ["DEPTH", RQParamID.MIC1_VT_EFF_TRML_DPTH]] },
                { tag: "pitch fix", type: 3, table: [["MIX", RQParamID.MIC1_VT_EFF_MIX_LEVEL]] },
            ]
        }
        function test_voiceChanger(data) {
            var view = createTemporaryObject(voiceComponent, top)
            world.setIndex(dev(), RQParamID.MIC1_VT_EFF_TYPE, data.type)
            checkTable(view, [["PITCH", RQParamID.MIC1_VT_VH_TRANS], ["FORMANT", RQParamID.MIC1_VT_VH_FORMANT]]
                       .concat(data.table), data.tag)
        }

        function test_effect_data() {
            function reverb(ch) {
                var p = ch === 2 ? "MIC2_ECHO_" : "MIC1_ECHO_"
                return [["INITIAL DELAY", RQParamID[p + "INIT_DELAY"]], ["HPF", RQParamID[p + "HPF"]],
                        ["REVERB TIME", RQParamID[p + "REV_TIME"]], ["LPF", RQParamID[p + "LPF"]],
                        ["HIGH DAMP", RQParamID[p + "HIGH_RATIO"]], ["DIFFUSION", RQParamID[p + "DIFFUSION"]],
                        ["FX SEND", RQParamID[p + "LEVEL"]]]
            }
            function delay(ch) {
                var p = ch === 2 ? "MIC2_ECHO_" : "MIC1_ECHO_"
                return [["DELAY TIME", RQParamID[p + "DLY_TIME"]], ["FEEDBACK", RQParamID[p + "FB"]],
                        ["HIGH DAMP", RQParamID[p + "DLY_H_RATIO"]], ["FX SEND", RQParamID[p + "LEVEL"]]]
            }
            function levels(ch) {
                var p = ch === 2 ? "MIC2_ECHO_" : "MIC1_ECHO_"
                return [["DELAY LEVEL", RQParamID[p + "DLY_LVL"]], ["REVERB LEVEL", RQParamID[p + "REV_LVL"]]]
            }
            var rows = []
            for (var ch = 1; ch <= 2; ++ch) {
                rows.push({ tag: "CH" + ch + " reverb", channel: ch, type: 0, click: "", table: reverb(ch) })
                rows.push({ tag: "CH" + ch + " delay", channel: ch, type: 1, click: "", table: delay(ch) })
                rows.push({ tag: "CH" + ch + " combined, delay", channel: ch, type: 2, click: "",
                            table: delay(ch).concat(levels(ch)) })
                rows.push({ tag: "CH" + ch + " combined, reverb", channel: ch, type: 2, click: "reverbButton",
                            table: reverb(ch).concat(levels(ch)) })
            }
            return rows
        }
        function test_effect(data) {
            var view = createTemporaryObject(fxComponent, top, { channel: data.channel })
            world.setIndex(dev(), data.channel === 2 ? RQParamID.MIC2_ECHO_EFF_TYPE : RQParamID.MIC1_ECHO_EFF_TYPE,
                           data.type)
            if (data.click !== "")
                mouseClick(findChild(view, data.click))
            checkTable(view, data.table, data.tag)
        }

        function test_streaming_data() {
            var rows = [{ tag: "multiband", press: "multibandArea", table: [
                ["LOW GAIN", RQParamID.MBC_LOW_GAIN], ["L-M XOVER", RQParamID.MBC_XOVER_LM],
                ["MID GAIN", RQParamID.MBC_MID_GAIN], ["M-H XOVER", RQParamID.MBC_XOVER_MH],
                ["HIGH GAIN", RQParamID.MBC_HIGH_GAIN]] }]
            for (var band of ["LOW", "MID", "HIGH"]) {
                rows.push({ tag: band, press: band.toLowerCase() + "Comp", table: [
                    ["THRESHOLD", RQParamID["MBC_" + band + "_THRESHOLD"]],
                    ["ATTACK TIME", RQParamID["MBC_" + band + "_ATTACK"]],
                    ["RATIO", RQParamID["MBC_" + band + "_RATIO"]], ["RELEASE TIME", RQParamID.MBC_RELEASE],
                    ["GAIN", RQParamID["MBC_" + band + "_GAIN"]]] })
            }
            return rows
        }
        function test_streaming(data) {
            var view = createTemporaryObject(streamingComponent, top)
            var area = findChild(view, data.press)
            mousePress(area, 4, 4)
            mouseRelease(area, 4, 4)
            checkTable(view, data.table, data.tag)
        }

        function test_ducker_data() {
            return [1, 2, 3].map(function (n) {
                return { tag: "ducker " + n, channel: n - 1, n: n, source: RQParamID["STEREO" + n + "_INPUT_SELECT"],
                         lamp: RQParamID["STEREO" + n + "_TO_BC_ONF"] }
            })
        }
        // Each pair's page after a switch from the first, as a user reaches it.
        function test_ducker(data) {
            var view = createTemporaryObject(duckerComponent, top)
            view.channel = data.channel
            var p = "DUCKER" + data.n + "_"
            checkTable(view, [["THRESHOLD", RQParamID[p + "THRESHOLD"]], ["ATTACK", RQParamID[p + "ATTACK"]],
                              ["RANGE", RQParamID[p + "RANGE"]], ["DECAY", RQParamID[p + "DECAY"]]], data.tag)

            // The input source and the streaming lamp show this pair's parameters.
            world.setText(dev(), data.source, "SOURCE " + data.n)
            compare(findChild(view, "inputSourceText").text, "From SOURCE " + data.n)
            var lamp = findChild(view, "streamingLamp")
            for (var on = 0; on <= 1; ++on) {
                world.setIndex(dev(), data.lamp, on)
                compare(lamp.active, on === 1, "streaming lamp of " + data.tag)
            }
        }
    }
}

import QtQuick
import QtTest
import ruvaka.rqframework
import Common
import TKController
import TKController.DetailMode
import TKController.DetailMode.DetailView

// The channel popup and its gate, compressor and EQ pages over the fake world.
Item {
    id: top
    width: 1018
    height: 720

    readonly property string dev: TK46ConnectionWatcher.currentDeviceID

    Component { id: mainViewComponent; DetailModeMainView {} }
    Component { id: channelViewComponent; ChannelDetailView { width: 984; height: 700 } }
    Component { id: gateComponent; GateDetailView { width: 864; height: 700 } }
    Component { id: compComponent; CompDetailView { width: 864; height: 700 } }
    Component { id: eqComponent; EQDetailView { width: 864; height: 700 } }
    Component { id: controlComponent; DetailParameterControl { paramID: RQParamID.MIC1_PAN } }

    function pageOf(view, name) {
        var loader = findChildIn(view, name)
        view.contentType = loader.contentType
        waitFor(function () { return loader.status === Loader.Ready }, name + " loads")
        return loader
    }
    // Whether the graph's sum curve is drawn: a column of its canvas holds a painted pixel.
    function curveDrawn(graph) {
        var curve = findChildIn(graph, "sumCurve")
        if (!curve.available || curve.width < 1 || curve.height < 1)
            return false
        var pixels = curve.getContext("2d").getImageData(Math.round(curve.width / 3), 0, 1, curve.height).data
        for (var i = 3; i < pixels.length; i += 4) {
            if (pixels[i] > 0)
                return true
        }
        return false
    }
    // Waits generously: a sanitizer run on a busy machine compiles documents slowly.
    function waitFor(cond, what) {
        openButtons.tryVerify(cond, 60000, what)
    }
    // A new main view, laid out, so that clicks land where its buttons are drawn.
    function mainView() {
        var view = openButtons.createTemporaryObject(mainViewComponent, top,
                                                     { width: top.width, height: top.height })
        openButtons.tryVerify(function () {
            return view.ch2.mapToItem(view, 0, 0).x > view.ch1.mapToItem(view, 0, 0).x + view.ch1.width
        }, 60000, "tiles laid out side by side")
        return view
    }
    function findChildIn(item, name) {
        var c = openButtons.findChild(item, name)
        openButtons.verify(c, name)
        return c
    }

    TestCase {
        id: openButtons
        name: "ChannelOpenButtons"
        when: windowShown

        function init() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true, 60000)
        }

        function test_open_data() {
            return [
                { tag: "CH1 gate", tile: "ch1", area: "gateArea", channel: 1, type: ChannelDetailView.ContentType.GATE },
                { tag: "CH1 comp", tile: "ch1", area: "compArea", channel: 1, type: ChannelDetailView.ContentType.COMP },
                { tag: "CH1 EQ", tile: "ch1", area: "eqArea", channel: 1, type: ChannelDetailView.ContentType.EQ },
                { tag: "CH2 gate", tile: "ch2", area: "gateArea", channel: 2, type: ChannelDetailView.ContentType.GATE },
                { tag: "CH2 comp", tile: "ch2", area: "compArea", channel: 2, type: ChannelDetailView.ContentType.COMP },
                { tag: "CH2 EQ", tile: "ch2", area: "eqArea", channel: 2, type: ChannelDetailView.ContentType.EQ },
                { tag: "CH1 voice changer", tile: "ch1", area: "voiceChangerArea", channel: 1, type: ChannelDetailView.ContentType.VoiceChanger },
                { tag: "CH2 amp", tile: "ch2", area: "ampArea", channel: 2, type: ChannelDetailView.ContentType.AMP },
                { tag: "FX1", tile: "fx1", area: "", channel: 1, type: ChannelDetailView.ContentType.FX },
                { tag: "FX2", tile: "fx2", area: "", channel: 2, type: ChannelDetailView.ContentType.FX },
            ]
        }
        function test_open(data) {
            var view = mainView()
            var tile = view[data.tile]
            var button = findChildIn(data.area ? findChildIn(tile, data.area) : tile, "openButton")
            mouseClick(button)
            var popup = view.channelPopup
            tryCompare(popup, "visible", true, 60000)
            waitFor(function () { return popup.contentLoader.status === Loader.Ready }, "channel view loads")
            var content = popup.contentLoader.item
            compare(content.channel, data.channel)
            compare(content.contentType, data.type)
            compare(view.duckerPopup.visible, false)
            // The chosen page is what the popup shows.
            var page = content.pages[data.type]
            waitFor(function () { return page.shown }, "page shown")
            // The voice changer and the amp belong to one channel and take none.
            if (page.item.channel !== undefined)
                compare(page.item.channel, data.channel)
        }

        // The first view opened for a channel, made in the background while hidden, shows its EQ
        // thumbnail's curve.
        function test_eqThumbnailDrawnOnFirstOpen_data() {
            return [{ tag: "CH1", tile: "ch1" }, { tag: "CH2", tile: "ch2" }]
        }
        function test_eqThumbnailDrawnOnFirstOpen(data) {
            var view = mainView()
            mouseClick(findChildIn(findChildIn(view[data.tile], "gateArea"), "openButton"))
            var popup = view.channelPopup
            waitFor(function () { return popup.contentLoader.status === Loader.Ready }, "channel view loads")
            var thumbnail = findChildIn(popup.contentLoader.item, "eqThumbnail")
            waitFor(function () { return thumbnail.visible && curveDrawn(thumbnail) }, "curve drawn")
        }

        // The stereo-input, streaming and monitor-mix tiles open popups of their own.
        function test_openOthers_data() {
            return [
                { tag: "CH 3/4 ducker", tile: "ducker34Tile", popup: "duckerPopup", page: "duckerPage", channel: DuckerDetailView.ChannelType.CH34 },
                { tag: "CH 5/6 ducker", tile: "ducker56Tile", popup: "duckerPopup", page: "duckerPage", channel: DuckerDetailView.ChannelType.CH56 },
                { tag: "CH 7/8 ducker", tile: "ducker78Tile", popup: "duckerPopup", page: "duckerPage", channel: DuckerDetailView.ChannelType.CH78 },
                { tag: "streaming", tile: "streamingTile", popup: "maximizerPopup", page: "streamingPage" },
                { tag: "monitor mix", tile: "monitorMixTile", popup: "monitorMixPopup", page: "monitorMixPage" },
            ]
        }
        function test_openOthers(data) {
            var view = mainView()
            mouseClick(findChildIn(findChildIn(view, data.tile), "openButton"))
            var popup = view[data.popup]
            tryCompare(popup, "visible", true, 60000)
            waitFor(function () { return popup.contentLoader.status === Loader.Ready }, data.page + " loads")
            var content = popup.contentLoader.item
            compare(content.objectName, data.page)
            if (data.channel !== undefined)
                compare(content.channel, data.channel)
            compare(view.channelPopup.visible, false)
        }

        // The document is compiled once; a second opening hands over channel and page.
        function test_reopenForAnotherChannelReusesTheView() {
            var view = mainView()
            var popup = view.channelPopup
            mouseClick(findChildIn(findChildIn(view.ch1, "compArea"), "openButton"))
            waitFor(function () { return popup.contentLoader.status === Loader.Ready }, "channel view loads")
            var content = popup.contentLoader.item
            popup.close()
            tryCompare(popup, "visible", false, 60000)
            mouseClick(findChildIn(findChildIn(view.ch2, "eqArea"), "openButton"))
            tryCompare(popup, "visible", true, 60000)
            compare(popup.contentLoader.item, content)
            compare(content.channel, 2)
            compare(content.contentType, ChannelDetailView.ContentType.EQ)
            var eq = content.pages[ChannelDetailView.ContentType.EQ]
            waitFor(function () { return eq.shown }, "EQ page shown")
            compare(eq.item.channel, 2)
            compare(content.pages[ChannelDetailView.ContentType.COMP].visible, false)
        }
    }

    TestCase {
        id: channelView
        name: "ChannelDetailView"
        when: windowShown

        function init() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true, 60000)
        }

        function test_pageLoadsOnceAndStays() {
            var view = createTemporaryObject(channelViewComponent, top,
                                             { contentType: ChannelDetailView.ContentType.GATE })
            var gate = findChildIn(view, "gatePage")
            waitFor(function () { return gate.shown }, "gate page shown")
            var gatePage = gate.item
            compare(findChildIn(view, "compPage").active, false, "pages load only when chosen")

            view.contentType = ChannelDetailView.ContentType.EQ
            var eq = findChildIn(view, "eqPage")
            waitFor(function () { return eq.shown }, "EQ page shown")
            compare(gate.visible, false)

            view.contentType = ChannelDetailView.ContentType.GATE
            compare(gate.item, gatePage, "the gate page was not loaded again")
            verify(gate.shown)
            compare(eq.visible, false)
        }

        function test_tabsFollowAndSetThePage() {
            var view = createTemporaryObject(channelViewComponent, top,
                                             { contentType: ChannelDetailView.ContentType.GATE })
            var gateTab = findChildIn(view, "gateTab")
            var eqTab = findChildIn(view, "eqTab")
            verify(gateTab.button.checked)
            mouseClick(eqTab.button)
            compare(view.contentType, ChannelDetailView.ContentType.EQ)
            verify(eqTab.button.checked)
            verify(!gateTab.button.checked)
            // A second click leaves the tab chosen.
            mouseClick(eqTab.button)
            verify(eqTab.button.checked)
            // The marker slides to the middle of the chosen button.
            var mid = eqTab.button.mapToItem(view, 0, eqTab.button.height / 2).y
            tryVerify(function () { return Math.abs(view.marker.y + view.marker.height / 2 - mid) < 1 }, 5000,
                      "marker at " + view.marker.y)
            compare(view.marker.x + view.marker.width, view.tabBar.width + 2)
        }

        // Each channel's EQ thumbnail draws its curve when its view is made: the flat curve of
        // the starting EQ crosses the middle of the thumbnail.
        function test_eqThumbnailDrawn_data() {
            return [{ tag: "CH1", channel: 1 }, { tag: "CH2", channel: 2 }]
        }
        function test_eqThumbnailDrawn(data) {
            var view = createTemporaryObject(channelViewComponent, top, { channel: data.channel })
            var thumbnail = findChildIn(view, "eqThumbnail")
            var curve = findChildIn(thumbnail, "sumCurve")
            waitFor(function () { return thumbnail.ready && curve.width > 0 && curve.available }, "thumbnail laid out")
            waitFor(function () { return curveDrawn(thumbnail) }, "curve drawn")
        }

        function test_pairing_data() {
            return [
                { tag: "CH1 single", channel: 1, pair: 0, title: "CH1", stereo: false, vc: true },
                { tag: "CH2 single", channel: 2, pair: 0, title: "CH2", stereo: false, vc: true },
                { tag: "CH1 paired", channel: 1, pair: 1, title: "CH 1/2", stereo: true, vc: false },
            ]
        }
        function test_pairing(data) {
            world.setIndex(top.dev, RQParamID.MIC1_PAIR, data.pair)
            var view = createTemporaryObject(channelViewComponent, top, { channel: data.channel })
            compare(view.header.titleText, data.title)
            for (var group of ["inMeterGroup", "outMeterGroup"]) {
                var g = findChildIn(view, group)
                compare(findChildIn(g, "rightMeter").visible, data.stereo, group)
            }
            var vcTab = findChildIn(view, "vcTab")
            compare(vcTab.visible, data.channel === 1)
            compare(findChildIn(view, "ampTab").visible, data.channel === 2)
            if (data.channel === 1)
                compare(vcTab.enabled, data.vc)
            // Pairing routes both effects to the mix.
            var fxOut = findChildIn(view, "fxOutMeterGroup")
            compare(findChildIn(fxOut, "leftMeter").meterID,
                    data.pair ? RQMeterID.FXOUT_MIX_L : data.channel === 2 ? RQMeterID.Input_FX2_OUT_L
                                                                          : RQMeterID.Input_FX1_OUT_L)
            // Pairing while open updates the view.
            world.setIndex(top.dev, RQParamID.MIC1_PAIR, 1 - data.pair)
            tryCompare(findChildIn(findChildIn(view, "inMeterGroup"), "rightMeter"), "visible", !data.stereo)
        }

        function test_effectThumbnail_data() {
            return [
                { tag: "reverb", text: "Reverb", delay: false, reverb: true },
                { tag: "delay", text: "Delay", delay: true, reverb: false },
                { tag: "delay then reverb", text: "Delay->Reverb", delay: true, reverb: true },
                { tag: "unknown", text: "Chorus", delay: false, reverb: false },
                { tag: "empty", text: "", delay: false, reverb: false },
            ]
        }
        function test_effectThumbnail(data) {
            var view = createTemporaryObject(channelViewComponent, top, { channel: 2 })
            world.setText(top.dev, RQParamID.MIC2_ECHO_EFF_TYPE, data.text)
            var thumb = findChildIn(view, "fxThumbnail")
            tryCompare(thumb, "effectText", data.text)
            compare(findChildIn(thumb, "delayThumbnail").visible, data.delay)
            compare(findChildIn(thumb, "reverbThumbnail").visible, data.reverb)
            compare(findChildIn(thumb, "fxArrow").visible, data.delay && data.reverb)
            // Two pictures and the arrow still fit the button.
            var delay = findChildIn(thumb, "delayThumbnail")
            verify(!data.delay || !data.reverb || 2 * delay.height + 12 <= thumb.height, "fits")
        }

        function test_meterForms_data() {
            var level = RQMeterDataAccessor.Normalized
            var linear = RQMeterDataAccessor.LinearNormalizedWithDecibel
            return [
                { tag: "tab bar IN", page: "", group: "inMeterGroup", name: "leftMeter", form: level },
                { tag: "tab bar OUT", page: "", group: "outMeterGroup", name: "leftMeter", form: level },
                { tag: "tab bar FX OUT right", page: "", group: "fxOutMeterGroup", name: "rightMeter", form: level },
                { tag: "gate GR", page: "gatePage", group: "", name: "grMeter", form: linear },
                { tag: "compressor GR", page: "compPage", group: "", name: "grMeter", form: linear },
            ]
        }
        function test_meterForms(data) {
            var view = createTemporaryObject(channelViewComponent, top)
            var scope = data.page ? pageOf(view, data.page).item : findChildIn(view, data.group)
            compare(findChildIn(scope, data.name).expression, data.form)
        }
    }

    TestCase {
        name: "DetailParameterControl"
        when: windowShown

        function init() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true, 60000)
        }

        // A pan control always goes back to its centre; another only when asked to.
        function test_resetOnControlClick_data() {
            return [
                { tag: "pan", type: "type_Pan", reset: false, after: 0 },
                { tag: "plain", type: "type_Normal", reset: false, after: 20 },
                { tag: "plain with reset", type: "type_Normal", reset: true, after: 0 },
                { tag: "unknown type is plain", type: "type_Other", reset: false, after: 20 },
            ]
        }
        function test_resetOnControlClick(data) {
            world.setIndex(top.dev, RQParamID.MIC1_PAN, 20)
            var c = createTemporaryObject(controlComponent, top,
                                          { type: data.type, enabledInitialValueReset: data.reset })
            var s = c.slider
            verify(s)
            tryCompare(s, "value", 20)
            mouseClick(s, s.handle.x + s.handle.width / 2, s.handle.y + s.handle.height / 2,
                       Qt.LeftButton, Qt.ControlModifier)
            tryCompare(s, "value", data.after)
            compare(world.index(top.dev, RQParamID.MIC1_PAN), data.after)
        }

        function typeText(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function test_fieldShowsAndEditsTheValue() {
            var c = createTemporaryObject(controlComponent, top, { titleText: "PAN" })
            world.setIndex(top.dev, RQParamID.MIC1_PAN, -5)
            tryCompare(c.editField, "dbText", "-5")
            c.editField.startEdit()
            typeText("12")
            keyClick(Qt.Key_Return)
            tryCompare(c.slider, "value", 12)
            // A text the parameter refuses leaves it as it was.
            c.editField.startEdit()
            typeText("abc")
            keyClick(Qt.Key_Return)
            compare(world.index(top.dev, RQParamID.MIC1_PAN), 12)
            tryCompare(c.editField, "dbText", "12")
        }
    }

    TestCase {
        name: "CompDetailView"
        when: windowShown

        function init() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true, 60000)
        }

        function test_typeChoosesGraphAndGrid_data() {
            return [
                { tag: "compressor", index: 0, type: "compressor", comp: true, grid: "compressorGrid" },
                { tag: "hard compander", index: 1, type: "companderH", comp: false, grid: "companderHGrid" },
                { tag: "soft compander", index: 2, type: "companderS", comp: false, grid: "companderSGrid" },
                { tag: "unknown type", index: 3, type: "", comp: false, grid: "" },
            ]
        }
        function test_typeChoosesGraphAndGrid(data) {
            var view = createTemporaryObject(compComponent, top, { channel: 2 })
            // A change on the mixer switches the page.
            world.setIndex(top.dev, RQParamID.MIC2_COMP_TYPE, data.index)
            tryCompare(view, "type", data.type)
            compare(findChildIn(view, "compGraph").visible, data.comp)
            var compander = findChildIn(view, "companderGraph")
            compare(compander.visible, !data.comp)
            if (!data.comp)
                compare(compander.type, data.type)
            for (var grid of ["compressorGrid", "companderHGrid", "companderSGrid"])
                compare(findChildIn(view, grid).visible, grid === data.grid, grid)
            // The grids edit channel 2's parameters.
            if (data.index === 1)
                compare(findChildIn(findChildIn(view, "companderHGrid"), "width").paramID,
                        RQParamID.MIC2_COMPANDER_H_WIDTH)
        }

        function test_typeSelectorWritesTheType() {
            var view = createTemporaryObject(compComponent, top)
            var selector = view.typeSelector
            mouseClick(selector, selector.width * 5 / 6, selector.height / 2)
            compare(world.index(top.dev, RQParamID.MIC1_COMP_TYPE), 2)
            compare(view.type, "companderS")
        }

        function test_autoMakeupLocksTheGain() {
            var view = createTemporaryObject(compComponent, top)
            var gain = findChildIn(view, "outGain")
            verify(gain.editField.enabled && gain.slider.enabled)
            mouseClick(gain.makeupButton)
            compare(world.index(top.dev, RQParamID.MIC1_COMP_MAKEUP_ONF), 1)
            verify(!gain.editField.enabled)
            verify(!gain.slider.enabled)
            world.setIndex(top.dev, RQParamID.MIC1_COMP_MAKEUP_ONF, 0)
            tryVerify(function () { return gain.editField.enabled && gain.slider.enabled }, 5000)
        }
    }

    TestCase {
        name: "EQDetailView"
        when: windowShown

        function init() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true, 60000)
        }

        function test_bandAndFilterType_data() {
            var none = RQParamID.InvalidID
            return [
                { tag: "low shelf", band: 0, filter: RQParamID.MIC1_EQ_L_FILTER, index: 0, segments: 2, q: false, gain: true, freq: RQParamID.MIC1_EQ_L_FREQ },
                { tag: "low bell", band: 0, filter: RQParamID.MIC1_EQ_L_FILTER, index: 1, segments: 2, q: true, gain: true, freq: RQParamID.MIC1_EQ_L_FREQ },
                { tag: "low-mid", band: 1, filter: none, index: 0, segments: 1, q: true, gain: true, freq: RQParamID.MIC1_EQ_ML_FREQ },
                { tag: "high-mid", band: 2, filter: none, index: 0, segments: 1, q: true, gain: true, freq: RQParamID.MIC1_EQ_MH_FREQ },
                { tag: "high shelf", band: 3, filter: RQParamID.MIC1_EQ_H_FILTER, index: 0, segments: 3, q: false, gain: true, freq: RQParamID.MIC1_EQ_H_FREQ },
                { tag: "high bell", band: 3, filter: RQParamID.MIC1_EQ_H_FILTER, index: 1, segments: 3, q: true, gain: true, freq: RQParamID.MIC1_EQ_H_FREQ },
                { tag: "low pass", band: 3, filter: RQParamID.MIC1_EQ_H_FILTER, index: 2, segments: 3, q: false, gain: false, freq: RQParamID.MIC1_EQ_H_FREQ },
                { tag: "high-pass filter", band: 4, filter: none, index: 0, segments: 1, q: false, gain: false, freq: RQParamID.MIC1_HPF_FREQ },
            ]
        }
        function test_bandAndFilterType(data) {
            var view = createTemporaryObject(eqComponent, top)
            // Coming from a band whose selector stood on a later segment.
            world.setIndex(top.dev, RQParamID.MIC1_EQ_H_FILTER, 2)
            view.graph.currentBandIndex = 3
            if (data.filter !== RQParamID.InvalidID)
                world.setIndex(top.dev, data.filter, data.index)
            view.graph.currentBandIndex = data.band
            var selector = view.typeSelector
            tryCompare(selector, "currentIndex", data.index)
            compare(selector.model.length, data.segments)
            compare(selector.paramID, data.filter)
            fuzzyCompare(selector.width / data.segments, 100, 2)
            var q = findChildIn(view, "q")
            var gain = findChildIn(view, "gain")
            compare(q.visible, data.q)
            compare(gain.visible, data.gain)
            compare(findChildIn(view, "frequency").paramID, data.freq)
            // A hidden control keeps its place.
            compare(gain.parent.width, 295)
            compare(findChildIn(view, "frequency").y, q.parent.y + 52 + 12)
        }

        function test_channel2EditsItsOwnBands() {
            var view = createTemporaryObject(eqComponent, top, { channel: 2 })
            view.graph.currentBandIndex = 3
            compare(view.typeSelector.paramID, RQParamID.MIC2_EQ_H_FILTER)
            compare(findChildIn(view, "gain").paramID, RQParamID.MIC2_EQ_H_GAIN)
            compare(findChildIn(view, "compEqSwitch").paramID, RQParamID.MIC2_COMP_EQ_ONF)
        }

        function test_onlyGainResets_data() {
            return [
                { tag: "gain", name: "gain", param: RQParamID.MIC1_EQ_L_GAIN, set: 12, after: 0 },
                { tag: "Q", name: "q", param: RQParamID.MIC1_EQ_L_Q, set: 7, after: 7 },
                { tag: "frequency", name: "frequency", param: RQParamID.MIC1_EQ_L_FREQ, set: 700, after: 700 },
            ]
        }
        function test_onlyGainResets(data) {
            var view = createTemporaryObject(eqComponent, top)
            view.graph.currentBandIndex = 0
            world.setIndex(top.dev, RQParamID.MIC1_EQ_L_FILTER, 1)
            world.setIndex(top.dev, data.param, data.set)
            var s = findChildIn(view, data.name).slider
            tryCompare(s, "value", data.set)
            mouseClick(s, s.handle.x + s.handle.width / 2, s.handle.y + s.handle.height / 2,
                       Qt.LeftButton, Qt.ControlModifier)
            compare(world.index(top.dev, data.param), data.after)
        }
    }

    TestCase {
        name: "GateDetailView"
        when: windowShown

        function init() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true, 60000)
        }

        function test_bindingsFollowTheChannel_data() {
            return [
                { tag: "CH1", channel: 1, decay: RQParamID.MIC1_GATE_DECAY, onf: RQParamID.MIC1_GATE_ONF, gr: RQMeterID.Input_Ch1_Gate_GR },
                { tag: "CH2", channel: 2, decay: RQParamID.MIC2_GATE_DECAY, onf: RQParamID.MIC2_GATE_ONF, gr: RQMeterID.Input_Ch2_Gate_GR },
            ]
        }
        function test_bindingsFollowTheChannel(data) {
            var view = createTemporaryObject(gateComponent, top, { channel: data.channel })
            compare(findChildIn(view, "decay").paramID, data.decay)
            compare(findChildIn(view, "gateButton").paramID, data.onf)
            compare(findChildIn(view, "grMeter").meterID, data.gr)
            compare(findChildIn(view, "gateGraph").channel, data.channel)
            // DECAY stands in the right column of the third row, below an empty cell.
            compare(findChildIn(view, "decay").x, findChildIn(view, "attack").x)
            verify(findChildIn(view, "decay").y > findChildIn(view, "hold").y)
        }
    }
}

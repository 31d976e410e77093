import QtQuick
import QtTest
import ruvaka.rqframework
import Common
import TKController
import TKController.DetailMode

// The detail-mode overview over the fake world, whose level meters follow the mixer's meter
// curve: each meter reads the form its scale is drawn for.
Item {
    id: top
    width: 1018
    height: 720

    // Anchored rather than bound to the test's size: a view torn down while its popups' places
    // depend on a bound size leaves that binding behind (seen by the leak checker).
    Component { id: mainViewComponent; DetailModeMainView { anchors.fill: parent } }

    TestCase {
        id: tc
        name: "DetailModeMeters"
        when: windowShown

        property var view: null

        function init() {
            world.reset(true)
            view = createTemporaryObject(mainViewComponent, top)
            verify(view)
            tryCompare(TK46ConnectionWatcher, "online", true)
        }

        // The developer panel shows with the developer mode and its switch, and goes with either.
        function test_developerPanel() {
            var panel = findChild(view, "detailModeMainViewPanel")
            verify(panel)
            verify(!panel.popup.visible)
            TKApplication.developerMode = true
            TKApplication.developerControls.detailModeMainView = true
            tryCompare(panel.popup, "visible", true)
            TKApplication.developerMode = false
            tryCompare(panel.popup, "visible", false)
            TKApplication.developerControls.detailModeMainView = false
        }

        function meter(tile, name) {
            var m = findChild(tile, name)
            verify(m, name)
            return m
        }

        function test_forms_data() {
            var level = RQMeterDataAccessor.Normalized
            var linear = RQMeterDataAccessor.LinearNormalizedWithDecibel
            return [
                { tag: "CH1 header IN", tile: "ch1", name: "inLeftMeter", form: level },
                { tag: "CH1 header OUT", tile: "ch1", name: "outLeftMeter", form: level },
                { tag: "FX2 header IN", tile: "fx2", name: "inLeftMeter", form: level },
                { tag: "streaming IN L", tile: "", name: "streamingInLeftMeter", form: level },
                { tag: "streaming IN R", tile: "", name: "streamingInRightMeter", form: level },
                { tag: "streaming OUT L", tile: "", name: "streamingOutLeftMeter", form: level },
                { tag: "streaming OUT R", tile: "", name: "streamingOutRightMeter", form: level },
                { tag: "maximizer GR low", tile: "", name: "maximizerGRLowMeter", form: level },
                { tag: "maximizer GR high", tile: "", name: "maximizerGRHighMeter", form: level },
                { tag: "CH2 compressor GR", tile: "ch2", name: "compGRMeter", form: linear },
                { tag: "CH1 gate lamps", tile: "ch1", name: "gateLampMeter", form: RQMeterDataAccessor.RawData },
            ]
        }
        function test_forms(data) {
            var m = meter(data.tile ? view[data.tile] : view, data.name)
            compare(m.expression, data.form)
        }

        // −20 dB sits at (21 + 2/3)/51 of the curve; the linear form would put it at 2/3, by
        // the scale's "−12" mark.
        function test_minus20dBMeetsItsMark() {
            var dev = TK46ConnectionWatcher.currentDeviceID
            world.setMeter(dev, RQMeterID.PreMaximizer_L, -200)
            world.setMeter(dev, RQMeterID.Input_Ch1, -200)
            var bar = meter(view, "streamingInLeftMeter")
            var scale = meter(view, "streamingInScale")
            compare(bar.height, scale.height)
            var markFromTop = 0.56
            tryVerify(function () { return bar.level > 0 })
            verify(Math.abs((1 - bar.level) - markFromTop) < 0.02,
                   "streaming IN bar at " + bar.level + " misses the -20 mark")

            var header = meter(view.ch1, "inLeftMeter")
            tryVerify(function () { return Math.abs(header.level - (21 + 2 / 3) / 51) < 0.005 }, 5000,
                      "CH1 header IN bar at " + header.level)
        }
    }

    TestCase {
        name: "DetailModeChannelGraphs"
        when: windowShown

        property var view: null

        function init() {
            world.reset(true)
            view = createTemporaryObject(mainViewComponent, top)
            tryCompare(TK46ConnectionWatcher, "online", true)
        }

        function test_compressorType_data() {
            return [
                { tag: "compressor", index: 0, comp: true, type: "" },
                { tag: "hard compander", index: 1, comp: false, type: "companderH" },
                { tag: "soft compander", index: 2, comp: false, type: "companderS" },
                { tag: "unknown type", index: 3, comp: false, type: "" },
            ]
        }
        function test_compressorType(data) {
            world.setIndex(TK46ConnectionWatcher.currentDeviceID, RQParamID.MIC2_COMP_TYPE, data.index)
            var comp = findChild(view.ch2, "compGraph")
            var compander = findChild(view.ch2, "companderGraph")
            tryCompare(comp, "visible", data.comp)
            compare(compander.visible, !data.comp)
            if (!data.comp)
                compare(compander.type, data.type)
            compare(compander.channel, 2)
            // The graphs fill the area left for them and the EQ graph sits alike below.
            var eq = findChild(view.ch2, "eqGraph")
            compare(eq.channel, 2)
            verify(comp.width > 100 && comp.height > 50, "compressor graph " + comp.width + "x" + comp.height)
            compare(eq.width, comp.width)
        }
    }

    Component { id: popupComponent; DetailPopup { source: Qt.resolvedUrl("DetailProbe.qml") } }

    TestCase {
        name: "DetailPopup"
        when: windowShown

        function test_openWithLoadsOnceAndHandsOverValues() {
            var p = createTemporaryObject(popupComponent, top)
            p.openWith(1, 2)
            tryVerify(function () { return p.contentLoader.item !== null }, 5000)
            var view = p.contentLoader.item
            compare(view.channel, 1)
            compare(view.contentType, 2)
            p.close()
            tryCompare(p, "visible", false)
            p.openWith(2, 3)
            compare(p.contentLoader.item, view, "the loaded document is reused")
            compare(view.channel, 2)
            compare(view.contentType, 3)
            tryCompare(p, "visible", true)
        }

        function test_channelOnlyPopup() {
            var p = createTemporaryObject(popupComponent, top, { hasContentType: false })
            p.openWith(3)
            tryVerify(function () { return p.contentLoader.item !== null }, 5000)
            compare(p.contentLoader.item.channel, 3)
            compare(p.contentLoader.item.contentType, -1)
        }

        function test_fixedPopupLoadsOnShow() {
            var p = createTemporaryObject(popupComponent, top, { hasChannel: false, hasContentType: false })
            p.open()
            tryVerify(function () { return p.contentLoader.item !== null }, 5000)
            compare(p.contentLoader.item.channel, 0)
        }
    }
}

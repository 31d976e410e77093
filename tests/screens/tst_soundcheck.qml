import QtQuick
import QtCore
import QtTest
import ruvaka.rqframework
import TKController
import TKController.SoundCheck

// The sound-check wizard over the fake world, with the computer's audio devices judged by
// stand-in predicates: the way through its pages, the microphone refused, the driver-settings
// checks, the level bars, and the launcher's online rule.
Item {
    id: fixture
    width: 1018
    height: 720

    // What the stand-in predicates answer for the computer's default input and output.
    property bool inputIsMixer: true
    property bool outputIsMixer: true

    Component {
        id: mainComponent
        SoundCheckMain {
            width: 984
            height: 560
            matchInput: function (device) { return fixture.inputIsMixer }
            matchOutput: function (device) { return fixture.outputIsMixer }
        }
    }
    Component {
        id: launcherComponent
        SoundCheckWindowLauncher {}
    }

    TestCase {
        id: testCase
        name: "SoundCheck"
        when: windowShown

        function init() {
            world.reset(true)
            world.setMicrophoneAllowed(true)
            fixture.inputIsMixer = true
            fixture.outputIsMixer = true
        }
        function cleanup() {
            world.setMicrophoneAllowed(true)
            TKApplication.developerMode = false
            TKApplication.soundCheck.allowOffline = false
            world.reset(false)
        }

        function pageOf(main) { return main.currentPage ? main.currentPage.objectName : "" }
        function makeMain() {
            var main = createTemporaryObject(mainComponent, fixture)
            verify(main)
            compare(pageOf(main), "welcome")
            return main
        }
        function setInputSelect(value) {
            world.setIndex(TK46ConnectionWatcher.currentDeviceID, RQParamID.MIC1_INPUT_SELECT, value)
        }
        function clickNext(main, expected) {
            verify(main.nextButton.enabled, "NEXT enabled on " + pageOf(main))
            mouseClick(main.nextButton)
            compare(pageOf(main), expected)
        }

        function test_welcomeLeadsOn_data() {
            return [
                { tag: "both devices are the mixer's", input: true, output: true, choice: "default", page: "check1" },
                { tag: "the input is not", input: false, output: true, choice: "default", page: "driverSettingsWindows" },
                { tag: "the output is not", input: true, output: false, choice: "default", page: "driverSettingsWindows" },
                { tag: "developer skips the settings", input: false, output: false, choice: "skip", page: "check1" },
                { tag: "developer asks for macOS", input: true, output: true, choice: "osx", page: "driverSettingsMacOS" },
                { tag: "developer asks for Windows", input: true, output: true, choice: "windows", page: "driverSettingsWindows" },
            ]
        }
        function test_welcomeLeadsOn(data) {
            fixture.inputIsMixer = data.input
            fixture.outputIsMixer = data.output
            var main = makeMain()
            main.driverSettingsPage = data.choice
            clickNext(main, data.page)
        }

        // Combo jack all the way to the end: each page's picture, meter, record and play modes.
        function test_walkThroughToTheEnd() {
            setInputSelect(0)
            var main = makeMain()
            var closed = createTemporaryObject(signalSpyComponent, testCase, { target: main, signalName: "closed" })
            compare(main.imageFocusView.image.objectName, "TK46_SoundTest_0")
            compare(main.nextButton.text, "NEXT >>")
            clickNext(main, "check1")
            compare(main.imageFocusView.image.objectName, "TK46_SoundTest_1")
            clickNext(main, "comboGain")
            compare(main.imageFocusView.image.objectName, "tk46_combo_mic_gain_tuning")
            verify(!main.inputMeter.visible)
            clickNext(main, "check3")
            verify(main.inputMeter.visible)
            verify(!main.controlButton.visible)
            clickNext(main, "check4")
            compare(main.session.mode, "mode_RecordMode")
            compare(main.session.state, "state_ReadyToRecord")
            compare(main.controlButton.text, "Start Rec")
            verify(main.controlButton.visible)
            verify(!main.imageFocusView.visible)
            verify(!main.nextButton.enabled, "nothing recorded yet")
            main.showNextAlways = true
            clickNext(main, "check5")
            main.showNextAlways = false
            compare(main.session.mode, "mode_Unconfigured")
            verify(!main.currentPage.imageView.transitionEnabled)
            verify(!main.imageFocusView.transitionEnabled)
            clickNext(main, "check6")
            verify(main.imageFocusView.transitionEnabled)
            clickNext(main, "check7")
            compare(main.session.mode, "mode_PlayMode")
            compare(main.session.state, "state_ReadyToPlay")
            compare(main.controlButton.text, "Playback")
            compare(main.nextButton.text, "CLOSE")
            compare(closed.count, 0)
            mouseClick(main.nextButton)
            compare(closed.count, 1)
            compare(pageOf(main), "check7")
        }

        // Nothing recorded to play: the player's failure gives the button back.
        function test_unplayableRecordingGivesPlaybackBack() {
            var folder = StandardPaths.writableLocation(StandardPaths.AppDataLocation) + "/nothing-recorded-" + Date.now()
            var main = createTemporaryObject(mainComponent, fixture, { recordingFolder: folder })
            main.setPage(main.pages.check7)
            compare(main.session.state, "state_ReadyToPlay")
            mouseClick(main.controlButton)
            tryCompare(main.session, "state", "state_ReadyToPlay", 30000)
            compare(main.controlButton.text, "Playback")
        }

        // The microphone moves between the jacks while a gain page is shown.
        function test_changingTheJackAsksForTheGainAgain_data() {
            return [
                { tag: "combo to headset", from: 0, to: 1, gainPage: "comboGain", picture: "tk46_combo_mic_gain_tuning", then: "headsetGain" },
                { tag: "headset to combo", from: 1, to: 0, gainPage: "headsetGain", picture: "tk46_headset_mic_gain_tuning", then: "comboGain" },
            ]
        }
        function test_changingTheJackAsksForTheGainAgain(data) {
            setInputSelect(data.from)
            var main = makeMain()
            clickNext(main, "check1")
            clickNext(main, data.gainPage)
            setInputSelect(data.to)
            tryVerify(function () { return pageOf(main) === "retryGain" })
            compare(main.imageFocusView.image.objectName, data.picture, "the picture of the jack used before")
            compare(main.imageFocusView.focusX, 1133)
            clickNext(main, data.then)
            // On other pages a change of jack changes nothing.
            clickNext(main, "check3")
            setInputSelect(data.from)
            wait(50)
            compare(pageOf(main), "check3")
        }

        function test_headsetGainPageSetsTheHeadsetGain() {
            setInputSelect(1)
            var main = makeMain()
            clickNext(main, "check1")
            clickNext(main, "headsetGain")
            var row = findChild(main, "headsetGainRow")
            verify(row && row.visible)
            var control = row.segmentedControl
            compare(control.model, ["High", "Mid", "Low"])
            compare(control.layoutDirection, Qt.RightToLeft)
            control.choose(0)
            compare(world.index(TK46ConnectionWatcher.currentDeviceID, RQParamID.MIC1_HEADSET_GAIN), 0)
        }

        function test_refusedMicrophoneStaysOnTheWelcomePage() {
            world.setMicrophoneAllowed(false)
            var main = makeMain()
            mouseClick(main.nextButton)
            tryCompare(main.permissionAlert, "opened", true)
            compare(pageOf(main), "welcome")
            compare(world.microphoneSettingsOpened(), 0)
            main.permissionAlert.accept()
            tryVerify(function () { return world.microphoneSettingsOpened() === 1 }, 5000)
            tryCompare(main.permissionAlert, "visible", false)
            compare(pageOf(main), "welcome")
            // Allowed later, the same button goes on.
            world.setMicrophoneAllowed(true)
            clickNext(main, "check1")
        }

        // The checks follow the computer's defaults, looked at twice a second; NEXT waits for both.
        function test_driverSettingsChecksFollowTheDefaults() {
            fixture.inputIsMixer = false
            fixture.outputIsMixer = false
            var main = makeMain()
            clickNext(main, "driverSettingsWindows")
            var content = main.currentPage.content
            verify(content.visible)
            verify(!main.nextButton.enabled)
            // The first picture is up at once, and its step is the one stressed.
            compare(content.state, "page-0")
            compare(main.imageFocusView.image, content.pictures[0])
            fixture.outputIsMixer = true
            tryCompare(content.outputCheck, "checked", true, 5000)
            verify(!content.inputCheck.checked)
            verify(!main.nextButton.enabled)
            fixture.inputIsMixer = true
            tryCompare(content.inputCheck, "checked", true, 5000)
            verify(main.nextButton.enabled)
            fixture.outputIsMixer = false
            tryCompare(main.nextButton, "enabled", false, 5000)
            main.showNextAlways = true
            verify(main.nextButton.enabled)
            clickNext(main, "check1")
            compare(content.state, "", "a page left starts from its first state next time")
            verify(!content.visible)
        }

        function test_showingAgainStartsAtTheWelcomePage() {
            var main = makeMain()
            clickNext(main, "check1")
            clickNext(main, "comboGain")
            main.visible = false
            compare(pageOf(main), "welcome")
            main.visible = true
            compare(pageOf(main), "welcome")
        }

        function test_levelBands_data() {
            var low = 8 / 51, good = 39 / 51
            return [
                { tag: "silence", level: 0, fills: [0, 0, 0] },
                { tag: "half the low band", level: low / 2, fills: [0.5, 0, 0] },
                { tag: "edge of low", level: low, fills: [1, 0, 0] },
                { tag: "middle of good", level: (low + good) / 2, fills: [1, 0.5, 0] },
                { tag: "edge of good", level: good, fills: [1, 1, 0] },
                { tag: "full scale", level: 1, fills: [1, 1, 1] },
            ]
        }
        function test_levelBands(data) {
            var main = makeMain()
            var meter = main.inputMeter
            for (var i = 0; i < 3; ++i)
                fuzzyCompare(meter.bandFill(data.level, meter.bands[i].from, meter.bands[i].to), data.fills[i], 1e-9,
                             meter.bands[i].name)
        }

        // The bars follow channel 1 after its fader on the mixer in use, and only while shown.
        function test_levelBarsFollowChannel1() {
            var main = makeMain()
            var meter = main.inputMeter
            world.setMeter(TK46ConnectionWatcher.currentDeviceID, RQMeterID.Input_Ch1_Post_Fader, -200)
            wait(200)
            compare(meter.level, 0, "hidden on the welcome page")
            main.setPage(main.pages.check3)
            tryVerify(function () { return meter.level > 8 / 51 && meter.level < 39 / 51 }, 5000)
            var good = findChild(meter, "band_good")
            verify(good.fill > 0 && good.fill < 1)
            compare(findChild(meter, "band_low").fill, 1)
            compare(findChild(meter, "band_tooLoud").fill, 0)
        }

        function test_launcherOpensOnlyWithAMixer() {
            world.reset(false)
            var launcher = createTemporaryObject(launcherComponent, fixture)
            compare(SoundCheckService.windowLauncher, launcher)
            launcher.launch()
            tryCompare(launcher.offlineAlert, "opened", true)
            verify(!launcher.window.visible)
            compare(launcher.offlineAlert.titleText, "Cannot be used offline")
            launcher.offlineAlert.accept()
            tryCompare(launcher.offlineAlert, "visible", false)

            // A developer may run it without a mixer; then the mixer's absence closes nothing.
            TKApplication.developerMode = true
            TKApplication.soundCheck.allowOffline = true
            launcher.launch()
            tryCompare(launcher.window, "visible", true)
            launcher.window.close()
            tryCompare(launcher.window, "visible", false)
            TKApplication.developerMode = false

            world.setOnline(true)
            tryCompare(TK46ConnectionWatcher, "online", true)
            launcher.launch()
            tryCompare(launcher.window, "visible", true)
            verify(!launcher.offlineAlert.opened)
            tryVerify(function () { return launcher.window.main !== null }, 30000)
            compare(pageOf(launcher.window.main), "welcome")
            world.setOnline(false)
            tryCompare(launcher.window, "visible", false)
        }

        function test_finalCloseClosesTheWindow() {
            var launcher = createTemporaryObject(launcherComponent, fixture)
            launcher.launch()
            tryVerify(function () { return launcher.window.main !== null }, 30000)
            var main = launcher.window.main
            main.driverSettingsPage = "skip"
            main.showNextAlways = true
            var guard = 0
            while (!main.currentPage.finalPage && guard++ < 20)
                main.next()
            verify(main.currentPage.finalPage)
            main.next()
            tryCompare(launcher.window, "visible", false)
            compare(SoundCheckService.windowLauncher, launcher)
        }
    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }
}

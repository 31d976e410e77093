import QtQuick
import QtTest
import ruvaka.rqframework
import TKController
import TKController.SimpleMode

// The simple-mode screen over the fake world: which preset is recalled when, the alerts of
// a failed recall, the reverb switch and the stored answers.
Item {
    id: top
    width: 1018
    height: 676

    readonly property string dev: "tk46-virtual-device"

    Component { id: presetsComponent; FakePresetList {} }
    Component {
        id: viewComponent
        SimpleModeMainView { anchors.fill: parent }
    }
    Component { id: sineComponent; BackgroundSinewave { width: 508; height: 337 } }

    TestCase {
        id: tc
        name: "SimpleMode"
        when: windowShown

        property var presets: null

        function init() {
            world.reset(false)
            world.clearSettings()
            TKApplication.soundSettingsMode = "detail"
            presets = createTemporaryObject(presetsComponent, top)
        }
        function cleanup() {
            TKApplication.soundSettingsMode = "none"
            world.clearSettings()
        }

        function openView() {
            var v = createTemporaryObject(viewComponent, top, { presetList: presets })
            verify(v)
            return v
        }
        function id(key) { return SimpleModeLogic.presetRegistry[key] }
        function settle() { wait(50) }

        function test_enteringSimpleModeRecallsTheStoredAnswersOnce() {
            var v = openView()
            v.microphoneArea.select("dynamic")
            settle()
            compare(presets.recalled.length, 0, "nothing recalled in detail mode")
            TKApplication.soundSettingsMode = "simple"
            tryVerify(function () { return presets.recalled.length === 1 })
            settle()
            compare(presets.recalled, [id("alto.sing.dynamic")])
            compare(presets.devices, [dev])
        }

        function test_noStoredAnswersRecallAltoSingCondenser() {
            var v = openView()
            TKApplication.soundSettingsMode = "simple"
            tryVerify(function () { return presets.recalled.length === 1 })
            compare(presets.recalled[0], id("alto.sing.condenser"))
        }

        function test_quickChangesDuringASlowRecallRecallOnlyTheLast() {
            presets.delay = 300
            var v = openView()
            TKApplication.soundSettingsMode = "simple"
            tryVerify(function () { return presets.recalled.length === 1 })
            v.useCaseSettingsArea.select("talk")
            v.microphoneArea.select("headset")
            v.vocalPitchArea.slider.value = 2
            tryVerify(function () { return presets.recalled.length === 2 }, 10000)
            wait(700)
            compare(presets.recalled, [id("alto.sing.condenser"), id("soprano.talk.headset")])
            verify(!v.recallAlert.visible)
        }

        function test_aFailedRecallHoldsLaterRecallsUntilItsAlertCloses() {
            presets.result = false
            var v = openView()
            TKApplication.soundSettingsMode = "simple"
            tryCompare(v.recallAlert, "opened", true)
            compare(v.recallAlert.titleText, "Preset Recall Failed")
            compare(v.recallAlert.descriptionText, "reason: Recall function returns false.\nkey: alto.sing.condenser\npresetID: "
                    + id("alto.sing.condenser"))
            presets.result = true
            v.useCaseSettingsArea.select("talk")
            settle()
            compare(presets.recalled.length, 1)
            compare(v.useCaseSettingsArea.selectedUseCase, "talk", "the answer stays as set")
            keyClick(Qt.Key_Return)
            tryVerify(function () { return presets.recalled.length === 2 })
            compare(presets.recalled[1], id("alto.talk.condenser"))
        }

        // A recall that fails after the view has left its window alerts nobody and frees the queue.
        function test_aRecallFailingOutsideAWindowLetsTheQueueGoOn() {
            presets.result = false
            var v = createTemporaryObject(viewComponent, null, { presetList: presets })
            TKApplication.soundSettingsMode = "simple"
            var done = false
            v.recallPreset().then(function () { done = true })
            tryVerify(function () { return done }, 10000, "the queue goes on")
            verify(!v.recallAlert.opened)
            compare(presets.recalled.length, 1)
        }

        function test_storedAnswers_data() {
            return [
                { tag: "voice range below the range", key: "vocalPitchType", value: -3, want: "bass.sing.condenser" },
                { tag: "voice range above the range", key: "vocalPitchType", value: 7, want: "soprano.sing.condenser" },
                { tag: "stored talk", key: "useCase", value: "talk", want: "alto.talk.condenser" },
                { tag: "unknown microphone", key: "microphoneType", value: "ribbon", want: "" }
            ]
        }
        function test_storedAnswers(data) {
            world.setSetting("SimpleMode/" + data.key, data.value)
            var v = openView()
            TKApplication.soundSettingsMode = "simple"
            if (data.want === "") {
                tryCompare(v.recallAlert, "opened", true)
                compare(v.recallAlert.descriptionText, "Not found related preset. \nkey: alto.sing.ribbon")
                settle()
                compare(presets.recalled.length, 0)
                keyClick(Qt.Key_Return)
                tryCompare(v.recallAlert, "visible", false)
                return
            }
            tryVerify(function () { return presets.recalled.length === 1 })
            compare(presets.recalled[0], id(data.want))
        }

        function test_answersAreStoredInTheSimpleModeCategory() {
            var v = openView()
            TKApplication.soundSettingsMode = "simple"
            mouseClick(findChild(v.useCaseSettingsArea, "answer_talk"))
            mouseClick(findChild(v.microphoneArea, "answer_headset"))
            compare(v.useCaseSettingsArea.selectedUseCase, "talk")
            compare(v.microphoneArea.selectedMicrophoneType, "headset")
            tryVerify(function () { return world.setting("SimpleMode/useCase") === "talk" }, 10000)
            tryVerify(function () { return world.setting("SimpleMode/microphoneType") === "headset" }, 10000)
            v.vocalPitchArea.slider.value = 0
            tryVerify(function () { return Number(world.setting("SimpleMode/vocalPitchType")) === 0 }, 10000)
            tryVerify(function () { return presets.recalled[presets.recalled.length - 1] === id("bass.talk.headset") })
        }

        function test_reverbFollowsTheMixerAndAClickWritesTheOpposite() {
            var v = openView()
            var reverb = v.soundSettingsArea.reverbButton
            verify(!reverb.on)
            world.setIndex(dev, RQParamID.MIC1_ECHO_ONF, 1)
            tryCompare(reverb, "on", true)
            mouseClick(reverb)
            compare(world.index(dev, RQParamID.MIC1_ECHO_ONF), 0)
            tryCompare(reverb, "on", false)
            keyClick(Qt.Key_Space)
            settle()
            compare(world.index(dev, RQParamID.MIC1_ECHO_ONF), 0, "space does nothing")
            mouseClick(reverb)
            compare(world.index(dev, RQParamID.MIC1_ECHO_ONF), 1)
        }

        function test_soundCheckWaitsForItsService() {
            var v = openView()
            verify(!v.soundSettingsArea.soundTestButton.enabled)
        }

        // The canvas does not paint while hidden; shown again it draws where the state ended.
        function test_hiddenSineWaveShowsItsFinalShape() {
            var bg = createTemporaryObject(sineComponent, top, { state: "LEFT" })
            var left = Math.round(bg.width / 2 - 200), right = Math.round(bg.width / 2 + 200), y = bg.height * 0.6
            function filled(img, x) { return img.pixel(x, y) !== img.pixel(2, 2) }
            waitForRendering(bg)
            var before = grabImage(bg)
            verify(filled(before, left))
            verify(!filled(before, right))
            bg.visible = false
            bg.state = "RIGHT"
            tryCompare(bg, "amplifier2", 0.7, 5000)
            bg.visible = true
            tryVerify(function () {
                var after = grabImage(bg)
                return filled(after, right) && !filled(after, left)
            }, 5000)
        }
    }
}

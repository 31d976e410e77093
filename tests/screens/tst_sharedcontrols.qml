import QtQuick
import QtTest
import ruvaka.rqframework
import Common
import TKController

// The shared controls that ask or alert through the shell's windows.
Item {
    id: top
    width: 600
    height: 400

    readonly property string dev: "tk46-virtual-device"

    Component { id: knobComponent; TK1KnobButton { width: 120; height: 36 } }
    Component {
        id: presetComponent
        PresetDropdownList {
            width: 120
            height: 36
            presetList: QtObject {
                signal presetsChanged(int operation, var args)
                function getPresetIDs(mask) { return ["a"] }
                function getPresets(ids) { return [{ name: "1:Warm", category: 0, rating: 0, isFactory: true }] }
                function recall(deviceID, id, callback) { callback(new Error("The mixer did not answer."), false) }
            }
        }
    }
    RQLanguageSelector { id: language }

    TestCase {
        name: "SharedControls"
        when: windowShown

        function cleanup() {
            language.currentLanguage = "en_US"
            world.reset(false)
        }

        function test_oneKnob_data() {
            return [
                { tag: "Return answers OK", key: Qt.Key_Return, written: 1 },
                { tag: "Escape answers Cancel", key: Qt.Key_Escape, written: 0 }
            ]
        }
        function test_oneKnob(data) {
            var b = createTemporaryObject(knobComponent, top, { deviceID: dev, paramID: RQParamID.MBC_1KNOB_ONF })
            mouseClick(b)
            tryCompare(b.confirmWindow, "opened", true)
            compare(b.confirmWindow.titleText, "Set to 1-knob Mode?")
            compare(b.confirmWindow.descriptionText, "MAXIMIZER settings will be changed.")
            compare(world.index(dev, RQParamID.MBC_1KNOB_ONF), 0, "nothing written before the answer")
            keyClick(data.key)
            tryCompare(b.confirmWindow, "visible", false, 10000)
            compare(world.index(dev, RQParamID.MBC_1KNOB_ONF), data.written)
            compare(b.checked, data.written === 1)
        }

        function test_oneKnobOffNeverAsks() {
            world.setIndex(dev, RQParamID.MBC_1KNOB_ONF, 1)
            var b = createTemporaryObject(knobComponent, top, { deviceID: dev, paramID: RQParamID.MBC_1KNOB_ONF })
            tryCompare(b, "checked", true)
            mouseClick(b)
            compare(world.index(dev, RQParamID.MBC_1KNOB_ONF), 0)
            verify(!b.confirmWindow.visible)
        }

        function test_oneKnobTextsFollowTheLanguage_data() {
            return [
                { tag: "ja_JP", language: "ja_JP", title: "1ノブモードに設定しますか？", text: "MAXIMIZERの設定が変更されます。" },
                { tag: "zh_CN", language: "zh_CN", title: "设置为单旋钮模式吗？", text: "MAXIMIZER的设置将被更改。" }
            ]
        }
        function test_oneKnobTextsFollowTheLanguage(data) {
            var b = createTemporaryObject(knobComponent, top, { deviceID: dev, paramID: RQParamID.MBC_1KNOB_ONF })
            language.currentLanguage = data.language
            tryCompare(b.confirmWindow, "titleText", data.title)
            compare(b.confirmWindow.descriptionText, data.text)
        }

        function test_presetRecallFailureAlerts() {
            var box = createTemporaryObject(presetComponent, top)
            box.activated(0)
            tryCompare(box.alertWindow, "opened", true)
            compare(box.alertWindow.titleText, "Failed to recall")
            compare(box.alertWindow.descriptionText, "The mixer did not answer.")
            keyClick(Qt.Key_Return)
            tryCompare(box.alertWindow, "visible", false, 10000)
        }
    }
}

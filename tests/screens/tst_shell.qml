import QtQuick
import QtTest
import TKController
import TKController.Shell
import TKController.Window
import TKController.Dialog
import TKController.DetailMode

// The shell's decisions as tables, the question windows' promises, and the main window's
// launch and close flows over the fake world.
Item {
    id: top
    width: 1018
    height: 720

    Component { id: alertComponent; AlertWindow { titleText: "alert" } }
    Component { id: confirmComponent; ConfirmWindow { titleText: "confirm" } }
    Component { id: textEditComponent; TextEditWindow { titleText: "name"; acceptText: "OK"; initialText: "Vocal" } }
    Component { id: launcherComponent; DialogLauncher { dialogComponent: confirmComponent } }
    // The launcher is an item so that the dialogs it makes find the window.

    TestCase {
        name: "ShellLogic"

        function test_language_data() {
            return [
                { tag: "en_GB", locale: "en_GB", want: "en_US" },
                { tag: "ja_JP", locale: "ja_JP", want: "ja_JP" },
                { tag: "bare ja", locale: "ja", want: "en_US" },
                { tag: "zh_TW", locale: "zh_TW", want: "zh_CN" },
                { tag: "de_DE", locale: "de_DE", want: "en_US" },
                { tag: "empty", locale: "", want: "en_US" }
            ]
        }
        function test_language(data) {
            compare(ShellLogic.languageFromLocale(data.locale), data.want)
        }

        function test_placement_data() {
            var primary = { name: "A", serialNumber: "1", x: 0, y: 0, width: 1920, height: 1080 }
            var second = { name: "B", serialNumber: "2", x: 1920, y: 0, width: 1280, height: 800 }
            return [
                { tag: "no stored screen: centred", screens: [primary, second], id: "", sx: 5, sy: 5,
                  want: { x: 451, y: 180 } },
                { tag: "unknown screen: centred on the primary", screens: [primary, second], id: "C:3",
                  sx: 3000, sy: 10, want: { x: 451, y: 180 } },
                { tag: "half outside the second screen: pulled inside", screens: [primary, second],
                  id: "B:2", sx: 2800, sy: 500, want: { x: 2182, y: 80 } },
                { tag: "above and left of the second screen", screens: [primary, second], id: "B:2",
                  sx: 1500, sy: -200, want: { x: 1920, y: 0 } },
                { tag: "inside stays put", screens: [primary, second], id: "A:1", sx: 100, sy: 50,
                  want: { x: 100, y: 50 } }
            ]
        }
        function test_placement(data) {
            var p = ShellLogic.startPlacement(data.screens, data.id, data.sx, data.sy, 1018, 720)
            var pos = ShellLogic.align({ x: p.x, y: p.y, width: 1018, height: 720 }, p.rect)
            compare(pos.x, data.want.x)
            compare(pos.y, data.want.y)
        }

        function test_startup_data() {
            var env = { os: "linux", localeName: "ja_JP", privacyPolicy: "pp-1", eula: "eula-1" }
            return [
                { tag: "first launch accepts and picks the locale's language", env: env,
                  s: { firstLaunch: true, eulaAccepted: false, lastPrivacyPolicy: "", lastEula: "" },
                  want: { language: "ja_JP", sequence: "basic", eulaAccepted: true, lastEula: "" } },
                { tag: "later launch with the agreement cleared", env: env,
                  s: { firstLaunch: false, eulaAccepted: false, lastPrivacyPolicy: "", lastEula: "" },
                  want: { language: "ja_JP", sequence: "agreement", eulaAccepted: false, lastEula: "" } },
                { tag: "later launch, accepted, keeps the stored language", env: env,
                  s: { firstLaunch: false, eulaAccepted: true, lastPrivacyPolicy: "", lastEula: "" },
                  want: { language: "", sequence: "basic", eulaAccepted: true, lastEula: "" } },
                { tag: "ios: a new agreement asks again",
                  env: { os: "ios", localeName: "en_US", privacyPolicy: "pp-2", eula: "eula-1" },
                  s: { firstLaunch: false, eulaAccepted: true, lastPrivacyPolicy: "pp-1", lastEula: "eula-1" },
                  want: { language: "en_US", sequence: "agreement", eulaAccepted: false, lastEula: "eula-1" } }
            ]
        }
        function test_startup(data) {
            var plan = ShellLogic.startup(data.s, data.env)
            compare(plan.language, data.want.language)
            compare(plan.sequence, data.want.sequence)
            compare(data.s.firstLaunch, false)
            compare(data.s.eulaAccepted, data.want.eulaAccepted)
            compare(data.s.lastEula, data.want.lastEula)
        }

        function test_close_data() {
            return [
                { tag: "confirmed", s: { quitConfirmed: true, mainViewReady: true, online: false }, want: "close" },
                { tag: "main view still loading", s: { quitConfirmed: false, mainViewReady: false }, want: "close" },
                { tag: "online, skip online", s: { mainViewReady: true, online: true, skipOnline: true }, want: "close" },
                { tag: "online, skip offline only", s: { mainViewReady: true, online: true, skipOffline: true }, want: "ask" },
                { tag: "offline, skip offline", s: { mainViewReady: true, online: false, skipOffline: true }, want: "close" },
                { tag: "offline, nothing skipped", s: { mainViewReady: true, online: false }, want: "ask" }
            ]
        }
        function test_close(data) {
            compare(ShellLogic.closeDecision(data.s), data.want)
        }

        function test_gate_data() {
            return [
                { tag: "offline", a: [false, true, true, 0, 73, 0], want: "off" },
                { tag: "COMP/EQ off", a: [true, false, true, 0, 73, 0], want: "off" },
                { tag: "gate off", a: [true, true, false, 0, 73, 0], want: "off" },
                { tag: "no reduction", a: [true, true, true, 0, 73, 0], want: "active" },
                { tag: "no meter data yet", a: [true, true, true, 8191, 73, 0], want: "active" },
                { tag: "full range (-1270 is step 73)", a: [true, true, true, -1270, 73, 0], want: "inactive" },
                { tag: "full range of a shorter range", a: [true, true, true, -300, 73, 43], want: "inactive" },
                { tag: "part of the range", a: [true, true, true, -120, 73, 0], want: "engaging" }
            ]
        }
        function test_gate(data) {
            compare(DetailLogic.gateState.apply(null, data.a), data.want)
        }

        function test_voiceEffect_data() {
            return [
                { tag: "off", on: 0, type: 2, want: "OFF" },
                { tag: "dual pitch", on: 1, type: 0, want: "Dual Pitch" },
                { tag: "pitch fix", on: 1, type: 3, want: "Pitch Fix" },
                { tag: "unknown type", on: 1, type: 7, want: "" }
            ]
        }
        function test_voiceEffect(data) {
            compare(DetailLogic.voiceEffectText(data.on, data.type), data.want)
        }

        function test_headerMeter_data() {
            return [
                { tag: "narrow", w: 90, start: 100, want: 100 },
                { tag: "grows", w: 130, start: 100, want: 130 },
                { tag: "capped", w: 200, start: 100, want: 150 },
                { tag: "channel header at 324.5 does not stretch", w: 324.5, start: 340, want: 100 }
            ]
        }
        function test_headerMeter(data) {
            compare(DetailLogic.headerMeterWidth(data.w, data.start), data.want)
        }
    }

    TestCase {
        name: "QuestionWindows"
        when: windowShown

        function settle(promise) {
            var state = { done: false, outcome: "", value: undefined }
            promise.then(function (v) { state.done = true; state.outcome = "resolved"; state.value = v },
                         function () { state.done = true; state.outcome = "rejected" })
            return state
        }

        function test_alertEscapeResolves() {
            var w = createTemporaryObject(alertComponent, top)
            var s = settle(w.launch())
            tryCompare(w, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(s, "done", true)
            compare(s.outcome, "resolved")
            tryCompare(w, "visible", false)
        }

        function test_confirmKeys_data() {
            return [
                { tag: "Return accepts", key: Qt.Key_Return, outcome: "resolved" },
                { tag: "Enter accepts", key: Qt.Key_Enter, outcome: "resolved" },
                { tag: "Escape rejects", key: Qt.Key_Escape, outcome: "rejected" }
            ]
        }
        function test_confirmKeys(data) {
            var w = createTemporaryObject(confirmComponent, top)
            var s = settle(w.launch())
            tryCompare(w, "opened", true)
            keyClick(data.key)
            tryCompare(s, "done", true)
            compare(s.outcome, data.outcome)
            // The caller closes it, whatever the answer.
            verify(w.visible)
            w.close()
        }

        function test_textEdit() {
            var w = createTemporaryObject(textEditComponent, top)
            var s = settle(w.launch())
            tryCompare(w, "opened", true)
            compare(w.field.text, "Vocal")
            verify(!w.acceptable)
            keyClick(Qt.Key_Return)
            wait(50)
            verify(!s.done, "equal text cannot be accepted")
            w.field.text = "Lead"
            keyClick(Qt.Key_Return)
            tryCompare(s, "done", true)
            compare(s.outcome, "resolved")
            compare(s.value, "Lead")
        }

        function test_textEditEscapeRejects() {
            var w = createTemporaryObject(textEditComponent, top)
            var s = settle(w.launch())
            tryCompare(w, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(s, "done", true)
            compare(s.outcome, "rejected")
            tryCompare(w, "visible", false)
        }

        function test_launcherKeepsOneDialog() {
            var l = createTemporaryObject(launcherComponent, top)
            var first = settle(l.launch())
            var firstDialog = l.dialog
            settle(l.launch())
            verify(l.dialog !== firstDialog)
            tryCompare(l.dialog, "opened", true)
            l.dialog.accepted()
            l.exit()
            compare(l.dialog, null)
        }
    }
}

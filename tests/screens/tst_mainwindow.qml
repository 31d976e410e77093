import QtQuick
import QtTest
import ruvaka.rqframework
import Common
import TKController
import TKController.SoundCheck

// The real main window over the fake world: launch sequence, first-launch settings, close
// confirmation and mode switching.
TestCase {
    id: testCase
    name: "MainWindow"
    // The screens load behind the launch screen; a sanitizer build on a busy machine takes
    // tens of seconds for that, so the waits are generous (they only cost time on failure).

    property var window: null

    function openWindow(props) {
        var c = Qt.createComponent("qrc:/TKController/main.qml")
        compare(c.status, Component.Ready, c.errorString())
        window = c.createObject(null, props || {})
        verify(window)
        return window
    }

    // Ends a window as the application ends it: closed first (which lets its screens go),
    // then destroyed.
    function closeAndDestroy(w) {
        w.quitConfirmed = true
        w.close()
        w.destroy()
    }

    function cleanup() {
        if (window) {
            // Let a pending picture of the view being left finish before the window goes.
            wait(250)
            closeAndDestroy(window)
            window = null
        }
        world.reset(false)
        world.clearSettings()
        TKApplication.soundSettingsMode = "none"
    }

    function test_firstLaunchShowsDetailView() {
        world.clearSettings()
        var w = openWindow({ localeName: "ja_JP" })
        var spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'launchSequenceFinished' }", testCase)
        spy.target = w
        spy.wait(60000)
        compare(spy.signalArguments[0][0], "basic")
        compare(w.settings.firstLaunch, false)
        compare(w.settings.eulaAccepted, true)
        compare(w.settings.lastEula, "")
        compare(w.settings.language, "ja_JP")
        compare(TKApplication.soundSettingsMode, "detail")
        var main = w.mainViewLoader.item
        verify(main.detailModeView.visible)
        verify(!main.simpleModeView.visible)
        // The channel columns give way so that the right column keeps its 245.
        // The layout snaps to whole pixels, hence the half-point tolerance.
        var view = main.detailModeView
        tryVerify(function () { return Math.abs(view.ch1.width - 324.5) <= 0.5 })
        fuzzyCompare(view.ch2.width, 324.5, 0.5)
        compare(view.rightColumn.width, 245)
        fuzzyCompare(view.ch2.mapToItem(view, 0, 0).x, 392.5, 0.5)
        compare(view.rightColumn.mapToItem(view, 0, 0).x, 743)
    }

    function test_closeWhileLoadingQuitsAtOnce() {
        var w = openWindow({ mainViewSource: "" })
        tryCompare(w, "visible", true)
        w.close()
        tryCompare(w, "visible", false)
        verify(w.closeConfirmWindow === null || !w.closeConfirmWindow.opened)
    }

    function test_quitWithBoxTickedOnline() {
        world.reset(true)
        var w = openWindow()
        tryCompare(w, "mainViewReady", true, 60000)
        tryCompare(TK46ConnectionWatcher, "online", true)
        w.close()
        tryCompare(w.closeConfirmWindow, "opened", true)
        verify(w.visible)
        w.closeConfirmWindow.dontShowAgainChecked = true
        w.closeConfirmWindow.accepted()
        tryCompare(w, "visible", false)
        compare(w.settings.skipCloseConfirmOnOnline, true)
        compare(w.settings.skipCloseConfirmOnOffline, false)
    }

    function test_cancelKeepsWindow() {
        var w = openWindow()
        tryCompare(w, "mainViewReady", true, 60000)
        w.close()
        tryCompare(w.closeConfirmWindow, "opened", true)
        w.closeConfirmWindow.rejected()
        tryCompare(w.closeConfirmWindow, "visible", false)
        verify(w.visible)
        verify(!w.quitConfirmed)
    }

    function test_simpleModeTurnsStereoPairOff() {
        var w = openWindow()
        tryCompare(w, "mainViewReady", true, 60000)
        world.setIndex("tk46-virtual-device", RQParamID.MIC1_PAIR, 1)
        var bar = w.mainViewLoader.item.navigationBar
        bar.modeButton.clicked()
        tryCompare(bar.modeConfirmWindow, "opened", true)
        bar.modeConfirmWindow.accepted()
        tryCompare(TKApplication, "soundSettingsMode", "simple")
        compare(world.index("tk46-virtual-device", RQParamID.MIC1_PAIR), 0)
        compare(w.mainViewLoader.item.settings.soundSettingsMode, "simple")
        verify(w.mainViewLoader.item.simpleModeView.visible)
    }

    // Simple mode's Sound Check reaches the wizard through the main view's launcher, which
    // tells that it needs the mixer while only the virtual one is there.
    function test_simpleModeSoundCheckReachesTheWizard() {
        var w = openWindow()
        tryCompare(w, "mainViewReady", true, 60000)
        var view = w.mainViewLoader.item
        compare(SoundCheckService.windowLauncher, view.soundCheckWindowLauncher)
        TKApplication.soundSettingsMode = "simple"
        var button = view.simpleModeView.soundSettingsArea.soundTestButton
        tryCompare(button, "enabled", true)
        button.clicked()
        var alert = view.soundCheckWindowLauncher.offlineAlert
        tryCompare(alert, "opened", true)
        verify(!view.soundCheckWindowLauncher.window.visible)
        alert.accept()
        tryCompare(alert, "visible", false)
    }

    function test_comingOnline_data() {
        return [
            { tag: "switches to detail and asks", updating: false, skip: false, mode: "detail", alert: true },
            { tag: "alert suppressed", updating: false, skip: true, mode: "detail", alert: false },
            { tag: "ignored during a firmware update", updating: true, skip: false, mode: "simple", alert: false }
        ]
    }
    function test_comingOnline(data) {
        world.setSetting("skipDeviceConnectionAlert", data.skip)
        var w = openWindow()
        tryCompare(w, "mainViewReady", true, 60000)
        TKApplication.soundSettingsMode = "simple"
        TKApplication.firmwareUpdating = data.updating
        world.setOnline(true)
        tryCompare(TK46ConnectionWatcher, "online", true)
        var alert = w.mainViewLoader.item.deviceConnectionAlert
        if (data.alert)
            tryVerify(function () { return alert.opened || alert.visible })
        else
            wait(100)
        TKApplication.firmwareUpdating = false
        compare(TKApplication.soundSettingsMode, data.mode)
        compare(alert.opened || alert.visible, data.alert)
        if (data.alert) {
            // Ticking the box suppresses the alert on later connections.
            alert.dontShowAgainChecked = true
            alert.accept()
            tryCompare(w.mainViewLoader.item.settings, "skipDeviceConnectionAlert", true)
        }
    }

    // Discovery finishes before the main view loads: the mixer is already online then. The
    // stored mode must not write to it, and a stored "don't show again" holds.
    function test_startingWithAMixerOnlineLeavesItAlone_data() {
        return [
            { tag: "simple, asks", mode: "simple", skip: false },
            { tag: "simple, alert suppressed", mode: "simple", skip: true },
            { tag: "detail, asks", mode: "detail", skip: false },
            { tag: "detail, alert suppressed", mode: "detail", skip: true }
        ]
    }
    function test_startingWithAMixerOnlineLeavesItAlone(data) {
        world.reset(true)
        world.setIndex("tk46-usb-0001", RQParamID.MIC1_PAIR, 1)
        world.setSetting("soundSettingsMode", data.mode)
        world.setSetting("skipDeviceConnectionAlert", data.skip)
        var w = openWindow()
        tryCompare(w, "mainViewReady", true, 60000)
        var main = w.mainViewLoader.item
        compare(TKApplication.soundSettingsMode, "detail")
        verify(main.detailModeView.visible)
        if (data.skip) {
            // The alert would open at the next turn of the event loop; give it a few.
            wait(300)
            verify(!main.deviceConnectionAlert.opened && !main.deviceConnectionAlert.visible)
        } else {
            tryCompare(main.deviceConnectionAlert, "opened", true)
        }
        compare(world.index("tk46-usb-0001", RQParamID.MIC1_PAIR), 1)
    }

    function test_agreementScreenUntilBothBoxesAreTicked() {
        world.setSetting("firstLaunch", false)
        world.setSetting("eulaAccepted", false)
        var w = openWindow({ privacyPolicyId: "pp-7", eulaId: "eula-7" })
        tryCompare(w.eulaScreenLoader, "status", Loader.Ready)
        // NEXT is heard once the launch screen has given way.
        tryCompare(w.launchScreenLoader, "item", null, 60000)
        var eula = w.eulaScreenLoader.item
        // The shared check box, its label light on the dark screen.
        compare(eula.eulaCheckBox.indicator.width, 26)
        compare(eula.privacyCheckBox.indicator.height, 26)
        compare(eula.eulaCheckBox.contentItem.color, Qt.color("#ffffff"))
        verify(!eula.nextButton.enabled)
        eula.eulaCheckBox.checked = true
        verify(!eula.nextButton.enabled)
        eula.privacyCheckBox.checked = true
        verify(eula.nextButton.enabled)
        var spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'launchSequenceFinished' }", testCase)
        spy.target = w
        eula.nextButton.clicked()
        spy.wait(60000)
        compare(spy.signalArguments[0][0], "agreement")
        compare(w.settings.eulaAccepted, true)
        compare(w.settings.lastPrivacyPolicy, "pp-7")
        compare(w.settings.lastEula, "eula-7")
        tryCompare(w.eulaScreenLoader, "status", Loader.Null)
    }

    function test_languageSwitchRetranslates_data() {
        return [
            { tag: "ja_JP", language: "ja_JP", title: "終了してもよろしいですか？" },
            { tag: "zh_CN", language: "zh_CN", title: "确定要退出吗？" },
            { tag: "en_US", language: "en_US", title: "Are you sure you want to exit?" }
        ]
    }
    function test_languageSwitchRetranslates(data) {
        var w = openWindow()
        tryCompare(w, "mainViewReady", true, 60000)
        w.languageSelector.currentLanguage = data.language
        tryCompare(w.closeConfirmWindow, "titleText", data.title)
        compare(w.settings.language, data.language)
        var alert = w.mainViewLoader.item.deviceConnectionAlert
        verify(alert.titleText.indexOf("device-connection") < 0, alert.titleText)
        verify(alert.descriptionText.indexOf("device-connection") < 0, alert.descriptionText)
        compare(TKStyle.current.text.font.family,
                data.language === "zh_CN" ? "Noto Sans CJK sc" : "Noto Sans CJK jp")
    }

    function test_soundPadSwitchSlidesTheViewAndHidesTheModeButton() {
        var w = openWindow()
        tryCompare(w, "mainViewReady", true, 60000)
        var main = w.mainViewLoader.item
        main.soundPadSwitch.btnChecked = true
        verify(main.soundPadView.visible)
        compare(main.navigationBar.modeButtonVisible, false)
        // At rest only one of the two is drawn.
        tryCompare(main.viewArea, "visible", false)
        main.soundPadSwitch.btnChecked = false
        verify(main.viewArea.visible, "the view area shows before the slide-out ends")
        compare(main.navigationBar.modeButtonVisible, true)
        tryCompare(main.soundPadView, "visible", false)
    }

    // The sound-pad screen is built when first opened; a pad pressed on the mixer before then
    // is the one it shows.
    function test_aPadPressedBeforeTheSoundPadScreenIsBuiltIsSelectedInIt() {
        world.reset(true)
        var w = openWindow()
        tryCompare(w, "mainViewReady", true, 60000)
        tryCompare(TK46ConnectionWatcher, "online", true, 60000)
        var device = TK46ConnectionWatcher.currentDeviceID
        world.setIndex(device, RQParamID.SNDPD_STATE, (0b001000 << 8) | 2)
        world.setIndex(device, RQParamID.SNDPD_STATE, 1)
        var main = w.mainViewLoader.item
        tryCompare(main.soundPadView, "padSelectedEarlier", 3, 30000)
        main.soundPadSwitch.btnChecked = true
        tryVerify(function () {
            var area = findChild(main.soundPadView, "padSettingsArea")
            return area !== null && area.selectedPadIndex === 3
        }, 30000)
    }

    // The strip along the left edge lies over the sound-pad screen too.
    function test_menuDragsInFromTheEdgeOverTheSoundPadScreen() {
        var w = openWindow()
        tryCompare(w, "mainViewReady", true, 60000)
        var main = w.mainViewLoader.item
        main.soundPadSwitch.btnChecked = true
        tryCompare(main.viewArea, "visible", false, 10000)
        var menu = main.menuNavigation.menuView
        var x = main.menuNavigation.x + 5
        mousePress(main, x, 300)
        compare(menu.state, "toShow")
        mouseMove(main, 80, 300, -1, Qt.LeftButton)
        mouseMove(main, 160, 300, -1, Qt.LeftButton)
        mouseRelease(main, 160, 300)
        tryCompare(menu, "state", "show", 10000)
    }

    // At rest, the corner's label of each direction keeps clear of the icon beside it: the
    // icon's corner nearest to the triangle's long edge lies beyond the label's far side.
    function test_soundPadSwitchLabelsClearTheirIcons_data() {
        return [
            { tag: "pad settings", checked: false, label: "padSettingsLabel", icon: "padColours" },
            { tag: "sound settings", checked: true, label: "soundSettingsLabel", icon: "soundSettingsIcon" }
        ]
    }
    function test_soundPadSwitchLabelsClearTheirIcons(data) {
        var w = openWindow()
        tryCompare(w, "mainViewReady", true, 60000)
        var corner = w.mainViewLoader.item.soundPadSwitch
        corner.btnChecked = data.checked
        var label = findChild(corner, data.label)
        var icon = findChild(corner, data.icon)
        verify(label && icon)
        // Turned a quarter about its centre, the label spans this much from the long edge.
        function farSide() { return label.x + label.width / 2 + label.height / 2 }
        function iconDepth() { return icon.mapToItem(label.parent, 0, 0).x }
        tryVerify(function () { return label.opacity === 1 && iconDepth() >= farSide() }, 30000,
                  "label reaches " + farSide() + ", icon starts at " + iconDepth())
    }

    // Whatever writes the stored language reaches the selector, after either launch path;
    // the menu's Language page stores its choice for the next start.
    function test_storedLanguageStaysBound_data() {
        return [
            { tag: "first launch in ja_JP", agreement: false },
            { tag: "agreement path", agreement: true }
        ]
    }
    function test_storedLanguageStaysBound(data) {
        world.clearSettings()
        if (data.agreement) {
            world.setSetting("firstLaunch", false)
            world.setSetting("eulaAccepted", false)
        }
        var w = openWindow({ localeName: "ja_JP" })
        var spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'launchSequenceFinished' }", testCase)
        spy.target = w
        if (data.agreement) {
            tryCompare(w.eulaScreenLoader, "status", Loader.Ready, 60000)
            // NEXT is heard once the launch screen has given way.
            tryCompare(w.launchScreenLoader, "item", null, 60000)
            w.eulaScreenLoader.item.eulaCheckBox.checked = true
            w.eulaScreenLoader.item.privacyCheckBox.checked = true
            w.eulaScreenLoader.item.nextButton.clicked()
        }
        spy.wait(60000)
        compare(w.languageSelector.currentLanguage, "ja_JP")

        w.settings.language = "zh_CN"
        compare(w.languageSelector.currentLanguage, "zh_CN")
        tryCompare(w.closeConfirmWindow, "titleText", "确定要退出吗？")
        compare(TKStyle.current.text.font.family, "Noto Sans CJK sc")

        var main = w.mainViewLoader.item
        var menu = main.menuNavigation.menuView
        main.menuNavigation.openMenuView()
        tryCompare(menu, "state", "show", 10000)
        menu.mainList.item("settings").clicked()
        menu.settingsList.item("language").clicked()
        tryVerify(function () { return menu.detail.currentPage !== null }, 60000)
        tryCompare(menu.detail, "x", 0)
        var row = null
        tryVerify(function () {
            row = findChild(menu.detail.currentPage, "language.ja_JP")
            return row !== null && row.visible && row.width > 0
        }, 60000)
        mouseClick(row)
        // The switch waits a second under the busy cover, then retranslates every screen.
        tryCompare(w.settings, "language", "ja_JP", 60000)
        compare(w.languageSelector.currentLanguage, "ja_JP")

        wait(250)
        closeAndDestroy(w)
        window = null
        // The settings are written when the window goes, as at the end of a run.
        tryVerify(function () { return world.setting("language") === "ja_JP" }, 10000)
        w = openWindow()
        tryCompare(w, "mainViewReady", true, 60000)
        compare(w.languageSelector.currentLanguage, "ja_JP")
        w.settings.language = "en_US"
        compare(w.languageSelector.currentLanguage, "en_US")
    }
}

import QtQuick
import QtQuick.Window
import QtTest
import ruvaka.rqframework
import Common
import TKController
import TKController.Shell
import TKController.Menu
import TKController.FirmwareUpdate
import TKController.SoundCheck

// The menu in a window of the program's size over the fake world: opening and closing, the
// lists and the page area, the items shown on this platform and the developer tap code.
TestCase {
    id: testCase
    name: "Menu"
    when: windowShown

    property var window: null
    readonly property string virtualID: "tk46-virtual-device"

    Component {
        id: windowComponent
        Window {
            property alias nav: nav
            width: 1018
            height: 720
            visible: true
            color: "#292d30"
            MenuViewNavigationArea {
                id: nav
                height: parent.height
            }
        }
    }

    function openWindow() {
        window = windowComponent.createObject(null)
        verify(window)
        tryCompare(window, "active", true, 10000)
        return window
    }

    function openMenu() {
        var w = window || openWindow()
        w.nav.openMenuView()
        tryCompare(w.nav.menuView, "state", "show", 10000)
        return w.nav.menuView
    }

    function cleanup() {
        if (window) {
            window.destroy()
            window = null
        }
        TKApplication.developerMode = false
        TKApplication.developerControls.mixMinus = false
        TKApplication.soundSettingsMode = "none"
        world.reset(false)
    }

    // Settings, then one of its pages, each click once the list has come to rest.
    function openSettingsPage(menu, name) {
        clickItem(menu.mainList.item("settings"))
        tryCompare(menu.settingsList, "x", 250)
        clickItem(menu.settingsList.item(name))
        tryVerify(function () { return menu.detail.currentPage !== null }, 20000)
        return menu.detail.currentPage
    }

    // Clicks an entry of a list the way a user does.
    function clickItem(item) {
        verify(item, "entry exists")
        mouseClick(item)
    }

    function test_dragFromTheEdge_data() {
        return [
            { tag: "released before a quarter: closes", releaseX: 40, state: "hide" },
            { tag: "released later: opens fully", releaseX: 150, state: "show" }
        ]
    }
    function test_dragFromTheEdge(data) {
        var w = openWindow()
        var menu = w.nav.menuView
        mousePress(w.nav.strip, 5, 300)
        compare(menu.state, "toShow")
        mouseMove(w.nav.strip, data.releaseX / 2, 300, -1, Qt.LeftButton)
        mouseMove(w.nav.strip, data.releaseX, 300, -1, Qt.LeftButton)
        // The content follows the finger and the window dims with the part that shows.
        compare(menu.contentAreaX, data.releaseX - 250)
        fuzzyCompare(menu.dimCover.opacity, 0.6 * data.releaseX / 250, 0.001)
        mouseRelease(w.nav.strip, data.releaseX, 300)
        tryCompare(menu, "state", data.state, 10000)
        compare(menu.contentAreaX, data.state === "show" ? 0 : data.releaseX - 250 - 250)
        compare(menu.visible, data.state === "show")
        fuzzyCompare(menu.dimCover.opacity, data.state === "show" ? 0.6 : 0, 0.001)
    }

    function test_settingsListFoldsAndComesBack() {
        var menu = openMenu()
        var main = menu.mainList, settings = menu.settingsList
        // Out of sight under the main list until asked for.
        compare(settings.status, "hide")
        clickItem(main.item("settings"))
        compare(main.selectedItem, "settings")
        compare(settings.status, "expand")
        tryCompare(settings, "x", 250)
        verify(menu.detail.closed)

        clickItem(settings.item("headset-gain"))
        compare(settings.selectedItem, "headset-gain")
        compare(settings.status, "fold")
        verify(settings.visibleTitle)
        verify(!main.shown)
        tryCompare(main, "x", -(250 - 8))
        tryCompare(settings, "x", 0)
        compare(menu.detail.targetDetailView, "settings.headset-gain")
        compare(menu.detail.leftPadding, 300)
        tryVerify(function () { return menu.detail.currentPage !== null }, 20000)
        tryCompare(menu.detail, "x", 0)

        settings.backButtonClicked()
        verify(main.shown)
        compare(settings.status, "expand")
        compare(settings.selectedItem, "none")
        verify(!settings.visibleTitle)
        verify(menu.detail.closed)
        tryCompare(main, "x", 0)
        tryCompare(settings, "x", 250)
    }

    function test_pageOpenedAgainShowsAtOnce() {
        var menu = openMenu()
        clickItem(menu.mainList.item("license"))
        compare(menu.detail.leftPadding, 250)
        verify(menu.detail.spinnerVisible, "the first opening waits for the page")
        tryVerify(function () { return menu.detail.currentPage !== null }, 20000)
        verify(!menu.detail.spinnerVisible)
        var page = menu.detail.currentPage
        clickItem(menu.mainList.item("settings"))
        verify(menu.detail.closed)
        clickItem(menu.mainList.item("license"))
        compare(menu.detail.currentPage, page)
        verify(!menu.detail.spinnerVisible)
    }

    function test_escapeKeepsTheMenuAClickBesideClosesIt() {
        var menu = openMenu()
        openSettingsPage(menu, "options")
        keyClick(Qt.Key_Escape)
        wait(50)
        compare(menu.state, "show")
        // Beside the page area: the window's right edge.
        mouseClick(window.contentItem, 1000, 400)
        tryCompare(menu, "state", "hide", 10000)
        verify(!menu.visible)
        // Lists start cleared the next time.
        compare(menu.mainList.selectedItem, "none")
        compare(menu.settingsList.selectedItem, "none")
        verify(menu.mainList.shown)
        verify(!menu.settingsList.visibleTitle)
        menu = openMenu()
        verify(!menu.mainList.item("settings").checked)
        verify(menu.detail.closed)
    }

    function test_quitWithAPageAndAPopupOpen() {
        var menu = openMenu()
        var page = openSettingsPage(menu, "stereo-pair")
        page.clickCatcher.clicked()
        tryCompare(page.confirmWindow, "opened", true)
        window.destroy()
        window = null
        wait(50)
    }

    function test_itemsOnThisPlatform() {
        var menu = openMenu()
        var main = menu.mainList
        verify(!main.item("privacy").visible)
        verify(main.item("firmware-update").visible)
        verify(!main.item("developer").visible)
        TKApplication.developerMode = true
        verify(main.item("developer").visible)
        // Pages and services that are not part of the program yet cannot be chosen.
        compare(main.item("console-files").enabled, menu.detail.hasPage("console-files"))
        compare(main.item("sound-pad-files").enabled, menu.detail.hasPage("sound-pad-files"))
        verify(menu.detail.hasPage("console-files"))
        verify(menu.detail.hasPage("sound-pad-files"))
        verify(!main.item("firmware-update").enabled, "no main view, so no firmware window to open")
        verify(!main.soundCheckButton.enabled)
        verify(main.item("settings").enabled)
        verify(main.item("license").enabled)
    }

    Component {
        id: firmwareLauncherComponent
        FirmwareUpdateWindowLauncher {}
    }

    function test_firmwareUpdateOpensTheWindowOnceALauncherExists() {
        var menu = openMenu()
        var entry = menu.mainList.item("firmware-update")
        verify(!entry.enabled)
        var launcher = createTemporaryObject(firmwareLauncherComponent, window.contentItem)
        tryCompare(entry, "enabled", true)
        clickItem(entry)
        tryCompare(launcher.window, "opened", true)
        tryCompare(launcher.window, "phase", "Completed", 10000)
        launcher.window.close()
        tryCompare(launcher.window, "visible", false)
    }

    Component {
        id: soundCheckLauncherComponent
        SoundCheckWindowLauncher {}
    }

    function test_soundCheckOpensTheWizardOnceALauncherExists() {
        world.reset(true)
        var menu = openMenu()
        var pill = menu.mainList.soundCheckButton
        verify(!pill.enabled)
        var launcher = createTemporaryObject(soundCheckLauncherComponent, window.contentItem)
        tryCompare(pill, "enabled", true)
        mouseClick(pill)
        tryCompare(launcher.window, "visible", true)
        verify(!launcher.offlineAlert.opened)
        launcher.window.close()
        tryCompare(launcher.window, "visible", false)
    }

    function test_userGuideOpensTheBrowser() {
        var menu = openMenu()
        world.clearOpenedUrl()
        clickItem(menu.mainList.item("user-guide"))
        tryCompare(world, "lastOpenedUrl", menu.mainList.userGuideUrl)
        compare(menu.state, "show")
    }

    // Taps on the copyright line: "0" on its left half, "1" on its right half.
    function tap(code) {
        var area = window.nav.menuView.mainList.tapArea
        for (var i = 0; i < code.length; ++i)
            mouseClick(area, code[i] === "0" ? area.width * 0.25 : area.width * 0.75, area.height / 2)
    }

    function test_tapCode_data() {
        return [
            { tag: "the code, then OK", code: "010110100101", asks: true, accept: true, mode: true },
            { tag: "the code, then Cancel", code: "010110100101", asks: true, accept: false, mode: false },
            { tag: "five taps", code: "01011", asks: false, mode: false },
            { tag: "a wrong code", code: "010110100100", asks: false, mode: false }
        ]
    }
    function test_tapCode(data) {
        var menu = openMenu()
        var main = menu.mainList
        tap(data.code)
        compare(main.tappedSequence, data.code)
        tryCompare(main, "tappedSequence", "", 10000)
        compare(main.developerConfirmWindow.opened || main.developerConfirmWindow.visible, data.asks)
        if (data.asks) {
            compare(main.developerConfirmWindow.okText, "\\(' w ')/")
            if (data.accept)
                main.developerConfirmWindow.accepted()
            else
                main.developerConfirmWindow.rejected()
            tryCompare(main.developerConfirmWindow, "visible", false)
        }
        compare(TKApplication.developerMode, data.mode)
        compare(main.item("developer").visible, data.mode)
    }

    function test_codeWhileTheQuestionIsOpenDoesNothing() {
        var menu = openMenu()
        var main = menu.mainList
        tap("010110100101")
        tryCompare(main.developerConfirmWindow, "opened", true, 10000)
        var spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'aboutToShow' }", testCase)
        spy.target = main.developerConfirmWindow
        // The question is modal, so these taps come through the line's own way in.
        for (var i = 0; i < 12; ++i)
            main.tap("010110100101"[i] === "1")
        tryCompare(main, "tappedSequence", "", 10000)
        compare(spy.count, 0)
        main.developerConfirmWindow.rejected()
        verify(!TKApplication.developerMode)
    }

    function test_exitDeveloperModeHidesTheItemAndThePanels() {
        TKApplication.developerMode = true
        TKApplication.developerControls.mixMinus = true
        var menu = openMenu()
        var mixMinus = openSettingsPage(menu, "mix-minus")
        tryCompare(mixMinus.debugPanel.popup, "visible", true)
        menu.settingsList.backButtonClicked()
        clickItem(menu.mainList.item("developer"))
        tryVerify(function () { return menu.detail.currentPage !== null }, 20000)
        var developer = menu.detail.currentPage
        // The panel of a page out of sight is hidden with it.
        tryCompare(mixMinus.debugPanel.popup, "visible", false)
        mouseClick(developer.exitButton)
        compare(TKApplication.developerMode, false)
        verify(!menu.mainList.item("developer").visible)
        verify(menu.detail.closed)
        compare(menu.detail.targetDetailView, "none")
        menu.mainList.item("settings").clicked()
        menu.settingsList.item("mix-minus").clicked()
        tryCompare(menu.detail, "currentPage", mixMinus)
        wait(50)
        verify(!mixMinus.debugPanel.popup.visible)
    }
}

import QtQuick
import QtTest
import ruvaka.rqframework
import Common
import TKController

// The real main window in each language: no screen shows a bare message key, the words of
// the loaded screens are those of the language in force, and a switch changes them at once.
TestCase {
    id: testCase
    name: "Translations"

    property var window: null

    function openWindow(props) {
        var c = Qt.createComponent("qrc:/TKController/main.qml")
        compare(c.status, Component.Ready, c.errorString())
        window = c.createObject(null, props || {})
        verify(window)
        return window
    }

    function cleanup() {
        if (window) {
            wait(250)
            // Closed first, as the application closes it, so that its screens go first.
            window.quitConfirmed = true
            window.close()
            window.destroy()
            window = null
        }
        world.reset(false)
        world.clearSettings()
        TKApplication.soundSettingsMode = "none"
    }

    // Every text an item of the window holds, shown or not, pop-ups included (they live
    // in the window's overlay while open).
    function shownTexts(item, out) {
        if (!item)
            return out
        if (typeof item.text === "string" && item.text !== "")
            out.push(item.text)
        for (var i = 0; i < item.children.length; ++i)
            shownTexts(item.children[i], out)
        return out
    }

    function rawKeys(w) {
        return shownTexts(w.contentItem, []).filter(function (t) { return /^[a-z]+(-[a-z]+)+$/.test(t) })
    }

    // A text from each loaded screen: the menu list, a settings page, simple mode and the
    // close question.
    readonly property var wording: ({
        en_US: ["Console Files", "English / English", "What is your voice range?", "Are you sure you want to exit?"],
        ja_JP: ["コンソールファイル", "English / 英語", "声域はどれですか？", "終了してもよろしいですか？"],
        zh_CN: ["控制台文件", "English / 英语", "您的音域是？", "确定要退出吗？"]
    })

    function showsWordingOf(w, language) {
        var texts = shownTexts(w.contentItem, [])
        for (var code in wording) {
            for (var i = 0; i < wording[code].length; ++i) {
                var want = code === language
                if ((texts.indexOf(wording[code][i]) >= 0) !== want)
                    return false
            }
        }
        return true
    }

    // Opens everything that shows keys or translated texts: simple mode, a detail view, a
    // settings page of the menu, and the close question.
    function openScreens(w) {
        world.reset(true)
        tryCompare(w, "mainViewReady", true, 60000)
        tryCompare(TK46ConnectionWatcher, "online", true, 60000)
        var main = w.mainViewLoader.item
        TKApplication.soundSettingsMode = "detail"
        var detail = findChild(main, "maximizerPopup")
        verify(detail)
        detail.open()
        tryCompare(detail, "visible", true, 60000)
        // The detail view stays loaded behind simple mode.
        TKApplication.soundSettingsMode = "simple"
        var menu = main.menuNavigation.menuView
        main.menuNavigation.openMenuView()
        tryCompare(menu, "state", "show", 60000)
        menu.mainList.item("settings").clicked()
        menu.settingsList.item("language").clicked()
        tryVerify(function () { return menu.detail.currentPage !== null }, 60000)
        w.close()
        tryCompare(w.closeConfirmWindow, "opened", true, 60000)
    }

    function test_eachLanguageShowsItsWordsAndNoKeys_data() {
        return [
            { tag: "en_US", language: "en_US", next: "ja_JP" },
            { tag: "ja_JP", language: "ja_JP", next: "zh_CN" },
            { tag: "zh_CN", language: "zh_CN", next: "en_US" }
        ]
    }
    function test_eachLanguageShowsItsWordsAndNoKeys(data) {
        var w = openWindow()
        tryCompare(w, "mainViewReady", true, 60000)
        w.languageSelector.currentLanguage = data.language
        openScreens(w)
        tryVerify(function () { return showsWordingOf(w, data.language) }, 60000,
                  "the screens show the words of " + data.language)
        compare(rawKeys(w), [])
        // The online question's text is a key in the catalogue.
        verify(w.closeConfirmWindow.descriptionText.length > 0)

        // A switch retranslates every loaded screen at once, with no reload.
        w.languageSelector.currentLanguage = data.next
        verify(showsWordingOf(w, data.next), "the screens show the words of " + data.next)
        compare(rawKeys(w), [])
        compare(TKStyle.current.text.font.family, data.next === "zh_CN" ? "Noto Sans CJK sc" : "Noto Sans CJK jp")
    }

    // Untranslated messages show their source text; English gives keys their sentences.
    function test_sourceTextsAndSentences() {
        var rows = [
            { language: "ja_JP", context: "ConsoleFiles", source: "Export", want: "Export" },
            { language: "ja_JP", context: "ConsoleFiles", source: "Load", want: "読み込み" },
            { language: "zh_CN", context: "EULAScreen", source: "I agree", want: "I agree" },
            { language: "zh_CN", context: "ConsoleFiles", source: "Load", want: "加载" },
            { language: "en_US", context: "SoundCheckMain", source: "adjust-volume",
              want: "Adjust the volume of your headphones while playing back the recorded sound." },
            { language: "en_US", context: "ConsoleFiles", source: "Export", want: "Export" }
        ]
        var w = openWindow()
        tryCompare(w, "mainViewReady", true, 60000)
        for (var i = 0; i < rows.length; ++i) {
            w.languageSelector.currentLanguage = rows[i].language
            compare(qsTranslate(rows[i].context, rows[i].source), rows[i].want,
                    rows[i].language + " " + rows[i].source)
        }
    }
}

import QtQuick
import QtQuick.Window
import Qt.labs.settings
import ruvaka.rqframework
import QuickToolkit 1.0
import Common
import TKController
import TKController.Shell
import TKController.Loader
import TKController.Window

// The one window of the program: places itself, keeps the user's settings, runs the launch
// sequence and asks before quitting.
Window {
    id: window

    property bool quitConfirmed: false
    readonly property bool mainViewReady: mainViewLoader.status === Loader.Ready
    readonly property alias settings: settings
    readonly property alias mainViewLoader: mainViewLoader
    readonly property alias eulaScreenLoader: eulaScreenLoader
    readonly property alias launchScreenLoader: launchScreenLoader
    // Null until the main view is ready: before that a close needs no question.
    readonly property ConfirmWindow closeConfirmWindow: closeConfirmLoader.item
    readonly property alias languageSelector: languageSelector
    // Where the screens come from; tests may point them elsewhere before start-up.
    property url mainViewSource: "qrc:/TKController/AppMainView/AppMainView.qml"
    property url eulaScreenSource: "qrc:/TKController/EULAScreen/EULAScreen.qml"
    property bool autoStart: true
    property string localeName: Qt.locale().name
    property string privacyPolicyId: typeof PRIVACY_POLICY === "undefined" ? "" : PRIVACY_POLICY
    property string eulaId: typeof EULA === "undefined" ? "" : EULA

    signal launchSequenceFinished(string sequence)

    width: 1018
    height: 720
    minimumWidth: 1018
    minimumHeight: 720
    maximumWidth: 1018
    maximumHeight: 720
    title: qsTr("TK46 Controller")
    color: "#000000"
    visible: false

    Settings {
        id: settings
        property string language: "en_US"
        property bool skipCloseConfirmOnOnline: false
        property bool skipCloseConfirmOnOffline: false
        property bool firstLaunch: true
        property bool eulaAccepted: false
        property string lastScreenId: ""
        property int lastWindowPositionX: 0
        property int lastWindowPositionY: 0
        property bool analyticsEnabled: true
        property int dialInputMode: 0
        property string lastPrivacyPolicy: ""
        property string lastEula: ""

        Component.onCompleted: {
            TKApplication.analyticsEnabled = analyticsEnabled
            TKApplication.dialInputMode = dialInputMode
        }
    }

    Connections {
        target: TKApplication
        function onAnalyticsEnabledChanged() {
            settings.analyticsEnabled = TKApplication.analyticsEnabled
            AppServices.call("FirebaseAnalytics", "setEnabled", [TKApplication.analyticsEnabled])
        }
        function onDialInputModeChanged() {
            settings.dialInputMode = TKApplication.dialInputMode
        }
    }

    Binding {
        target: TKStyle.current.text
        property: "font.family"
        value: languageSelector.currentLanguage === "zh_CN" ? "Noto Sans CJK sc" : "Noto Sans CJK jp"
    }

    QuickWindowProperties {
        id: windowProperties
        target: window
    }

    function screensForPlacement() {
        var list = []
        // The available area: a window must not end up under a panel or a dock.
        var screens = QuickApplication.screens
        for (var i = 0; i < screens.length; ++i) {
            var s = screens[i]
            var area = s.availableGeometry
            list.push({ name: s.name, serialNumber: s.serialNumber, x: area.x, y: area.y,
                        width: area.width, height: area.height })
        }
        return list
    }

    function placeAndShow() {
        var place = ShellLogic.startPlacement(screensForPlacement(), settings.lastScreenId,
                                              settings.lastWindowPositionX,
                                              settings.lastWindowPositionY, width, height)
        function alignTo(x, y) {
            window.x = x
            window.y = y
            // The frame, title bar included, is what has to fit.
            var frame = windowProperties.frameGeometry
            var pos = ShellLogic.align({ x: frame.x, y: frame.y, width: frame.width, height: frame.height },
                                       place.rect, { left: windowProperties.leftFrameMargin,
                                                     top: windowProperties.topFrameMargin })
            window.x = pos.x
            window.y = pos.y
        }
        alignTo(place.x, place.y)
        window.visible = true
        // Showing adds the title bar and may have moved the window.
        alignTo(place.x, place.y)
    }

    function storePosition() {
        settings.lastScreenId = ShellLogic.screenId(window.screen)
        settings.lastWindowPositionX = window.x
        settings.lastWindowPositionY = window.y
    }

    function cleanUp() {
        // Stored here as well as on destruction: during the engine's teardown the settings
        // object may already be gone.
        storePosition()
        AppServices.call("AudioSampleSynchronizerAPI", "releaseEditAuthorityRequest", [null])
        // The screens go before the window does. A loader that unloads silences its screen's
        // bindings first; a window torn down with its screens still in place runs them on
        // half-destroyed items, and the script engine's heap does not survive that.
        mainViewLoader.release()
        eulaScreenLoader.release()
        launchScreenLoader.release()
    }

    function start() {
        var plan = ShellLogic.startup(settings, { os: Qt.platform.os, localeName: window.localeName,
                                                  privacyPolicy: window.privacyPolicyId, eula: window.eulaId })
        // Through the stored setting, so that the selector's binding to it stays in place.
        if (plan.language !== "")
            settings.language = plan.language
        placeAndShow()
        RQScreen.window = window
        afterFirstFrame(plan.sequence === "agreement" ? runAgreementSequence : runBasicSequence)
    }

    // Runs action once the launch screen's first frame is on its way: the screens behind it
    // are built afterwards, so that building them never holds that frame back. The frame is
    // synchronised right after the animations have run; the action waits in the event queue
    // until then. A window that is never drawn still starts a moment later.
    function afterFirstFrame(action) {
        var done = false
        function run() {
            if (done)
                return
            done = true
            window.afterAnimating.disconnect(run)
            firstFrameFallback.triggered.disconnect(run)
            firstFrameFallback.stop()
            Qt.callLater(action)
        }
        window.afterAnimating.connect(run)
        firstFrameFallback.triggered.connect(run)
        firstFrameFallback.start()
    }

    Timer {
        id: firstFrameFallback
        interval: 500
    }

    function runBasicSequence() {
        mainViewLoader.launch().then(function () {
            launchScreenLoader.close()
            window.launchSequenceFinished("basic")
        }, function () {})
    }

    function runAgreementSequence() {
        eulaScreenLoader.launch().then(function (screen) {
            launchScreenLoader.close()
            return new Promise(function (resolve) {
                function onNext() {
                    screen.nextClicked.disconnect(onNext)
                    resolve(screen)
                }
                screen.nextClicked.connect(onNext)
            })
        }).then(function (screen) {
            settings.eulaAccepted = true
            settings.lastPrivacyPolicy = window.privacyPolicyId
            settings.lastEula = window.eulaId
            screen.loadingOverlay.open()
            return mainViewLoader.launch()
        }).then(function () {
            eulaScreenLoader.close()
            window.launchSequenceFinished("agreement")
        }, function () {})
    }

    onClosing: (close) => {
        var decision = ShellLogic.closeDecision({
            quitConfirmed: window.quitConfirmed,
            mainViewReady: window.mainViewReady,
            online: TK46ConnectionWatcher.online,
            skipOnline: settings.skipCloseConfirmOnOnline,
            skipOffline: settings.skipCloseConfirmOnOffline
        })
        if (decision === "close") {
            cleanUp()
            return
        }
        close.accepted = false
        if (closeConfirmWindow.opened)
            return
        var online = TK46ConnectionWatcher.online
        closeConfirmWindow.descriptionText = online ? qsTr("app-exit-desc-on-device-online")
                                                    : qsTr("app-exit-desc-on-device-offline")
        closeConfirmWindow.dontShowAgainChecked = false
        closeConfirmWindow.launch().then(function () {
            if (online)
                settings.skipCloseConfirmOnOnline = closeConfirmWindow.dontShowAgainChecked
            else
                settings.skipCloseConfirmOnOffline = closeConfirmWindow.dontShowAgainChecked
            closeConfirmWindow.close()
            window.quitConfirmed = true
            // Closing again rather than quitting lets the events queued by the clean-up run
            // before the event loop ends.
            Qt.callLater(window.close)
        }, function () {
            closeConfirmWindow.close()
        })
    }

    Component.onCompleted: {
        if (autoStart)
            start()
    }
    Component.onDestruction: storePosition()

    // Later loaders lie above earlier ones.
    ScreenLoader {
        id: mainViewLoader
        anchors.fill: parent
        source: window.mainViewSource
    }
    ScreenLoader {
        id: eulaScreenLoader
        anchors.fill: parent
        source: window.eulaScreenSource
    }
    ScreenLoader {
        id: launchScreenLoader
        anchors.fill: parent
        asynchronous: false
        active: true
        source: "qrc:/TKController/LaunchScreen/LaunchScreen.qml"
    }

    // Built once the main view is ready, the only time a close asks, so that building it and
    // laying out its text stays out of the launch screen's first frame.
    Loader {
        id: closeConfirmLoader
        active: window.mainViewReady
        sourceComponent: ConfirmWindow {
            parent: window.contentItem
            titleText: qsTr("Are you sure you want to exit?")
            dontShowAgainVisible: true
            okText: qsTr("Quit")
            cancelText: qsTr("Cancel")
        }
    }

    // Last, so that the stored language is applied once the screens exist.
    RQLanguageSelector {
        id: languageSelector
        currentLanguage: settings.language
        onCurrentLanguageChanged: settings.language = currentLanguage
    }
}

import QtQuick
import Qt.labs.settings
import Common
import ruvaka.rqframework
import TKController
import TKController.Window
import TKController.DetailMode
import TKController.SimpleMode
import TKController.Icon
import TKController.Menu
import TKController.FirmwareUpdate
import TKController.SoundCheck
import TKController.SoundPad

// The screen the user works in: the bar on top, simple or detail mode below it, the
// sound-pad screen sliding over both from the bottom-right corner.
Item {
    id: root

    readonly property alias navigationBar: navigationBar
    readonly property alias detailModeView: detailModeView
    readonly property alias simpleModeView: simpleModeView
    readonly property alias viewArea: viewArea
    readonly property alias soundPadView: soundPadView
    readonly property alias soundPadSwitch: soundPadSwitch
    readonly property alias deviceConnectionAlert: deviceConnectionAlert
    readonly property alias settings: settings
    readonly property alias menuNavigation: menuNavigation
    readonly property alias firmwareUpdateWindowLauncher: firmwareUpdateWindowLauncher
    readonly property alias soundCheckWindowLauncher: soundCheckWindowLauncher

    Settings {
        id: settings
        property bool skipDeviceConnectionAlert: false
        property string soundSettingsMode: "detail"
        Component.onCompleted: d.start(soundSettingsMode)
    }

    RQIndexParamHandler {
        id: pairHandler
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: RQParamID.MIC1_PAIR
    }

    QtObject {
        id: d
        property string shownMode: "none"
        property bool online: TK46ConnectionWatcher.online
        // False until the stored settings are read: the binding above may report a mixer
        // while this view is still being built, before "don't show again" is known.
        property bool started: false

        function showMode(mode) {
            var previous = shownMode
            shownMode = mode
            if (previous !== "none" && previous !== mode && (mode === "simple" || mode === "detail")) {
                // Cover the switch with a picture of the view being left, fading away.
                var leaving = previous === "simple" ? simpleModeView : detailModeView
                leaving.grabToImage(function (result) {
                    fadeImage.source = result.url
                    fadeImage.opacity = 1
                    fade.restart()
                })
            }
            simpleModeView.visible = mode === "simple"
            detailModeView.visible = mode === "detail"
            // After its place is shown, so that the view is built visible, as it is shown.
            if (mode === "simple")
                simpleModeLoader.active = true
        }

        function start(stored) {
            started = true
            // A mixer found before this view's settings were read is handled here, before
            // the stored mode could write anything to it.
            if (TK46ConnectionWatcher.online && !TKApplication.firmwareUpdating) {
                TKApplication.soundSettingsMode = "detail"
                // The alert opens once the view is in its window.
                Qt.callLater(mixerArrived)
                return
            }
            TKApplication.soundSettingsMode = stored
        }

        function mixerArrived() {
            TKApplication.soundSettingsMode = "detail"
            ControlsServices.textEditCanceled()
            if (!settings.skipDeviceConnectionAlert) {
                deviceConnectionAlert.dontShowAgainChecked = false
                deviceConnectionAlert.launch().then(function () {
                    settings.skipDeviceConnectionAlert = deviceConnectionAlert.dontShowAgainChecked
                })
            }
        }

        onOnlineChanged: {
            if (!started || TKApplication.firmwareUpdating)
                return
            if (online)
                mixerArrived()
        }
    }

    Connections {
        target: TKApplication
        function onSoundSettingsModeChanged() {
            var mode = TKApplication.soundSettingsMode
            if (mode === "simple")
                pairHandler.setCurrent(0)
            if (mode === "simple" || mode === "detail")
                settings.soundSettingsMode = mode
            d.showMode(mode)
        }
    }
    Component.onCompleted: d.showMode(TKApplication.soundSettingsMode)

    Item {
        id: viewArea
        objectName: "viewArea"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: navigationBar.bottom }

        // Simple mode is built when first shown and kept from then on, so that its answers
        // stay. Until then its place holds what the rest of the program sets on it.
        Item {
            id: simpleModeView
            objectName: "simpleModeView"
            anchors.fill: parent
            visible: false
            property QtObject presetList: null
            readonly property Item vocalPitchArea: simpleModeLoader.item ? simpleModeLoader.item.vocalPitchArea : null
            readonly property Item microphoneArea: simpleModeLoader.item ? simpleModeLoader.item.microphoneArea : null
            readonly property Item useCaseSettingsArea: simpleModeLoader.item ? simpleModeLoader.item.useCaseSettingsArea : null
            readonly property Item soundSettingsArea: simpleModeLoader.item ? simpleModeLoader.item.soundSettingsArea : null
            readonly property QtObject recallAlert: simpleModeLoader.item ? simpleModeLoader.item.recallAlert : null

            Loader {
                id: simpleModeLoader
                anchors.fill: parent
                active: false
                sourceComponent: SimpleModeMainView {
                    objectName: "simpleModeMainView"
                    presetList: simpleModeView.presetList
                    soundCheckService: SoundCheckService
                }
                // Built on a switch to simple mode, after that switch was announced: the
                // recall the switch asks for is asked here.
                onLoaded: if (TKApplication.soundSettingsMode === "simple") item.recallPreset()
            }
        }
        DetailModeMainView {
            id: detailModeView
            objectName: "detailModeView"
            anchors.fill: parent
            visible: false
        }
        Image {
            id: fadeImage
            anchors.fill: parent
            visible: opacity > 0 && source != ""
            opacity: 0
            NumberAnimation on opacity {
                id: fade
                running: false
                to: 0
                duration: 200
                onFinished: fadeImage.source = ""
            }
        }
    }

    NavigationBar {
        id: navigationBar
        objectName: "navigationBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        modeButtonVisible: !soundPadView.opened
    }

    // The strip from which the menu is dragged open, under the menu button. Raised over the
    // sound-pad screen and its switch, so the menu opens from the edge on every screen.
    MenuViewNavigationArea {
        id: menuNavigation
        objectName: "menuNavigation"
        z: 1
        x: RQScreen.safeAreaLeftMargin
        height: parent.height
    }

    Item {
        objectName: "menuButton"
        x: RQScreen.safeAreaLeftMargin
        y: navigationBar.height - 44
        width: 60
        height: 44
        opacity: menuMouse.pressed ? 0.3 : 1
        MenuIcon {
            anchors.centerIn: parent
            width: 28
            height: 30
            lineColor: navigationBar.detailMode ? "#ffffff" : "#000000"
            Behavior on lineColor { ColorAnimation { duration: 200 } }
        }
        MouseArea {
            id: menuMouse
            anchors.fill: parent
            onClicked: menuNavigation.openMenuView()
        }
    }

    // The sound-pad screen slides in over both modes. It is built when first opened and kept,
    // so that what the user chose there stays.
    Item {
        id: soundPadView
        objectName: "soundPadView"
        property bool opened: false
        property real offsetX: viewArea.width
        property real offsetY: viewArea.height
        x: offsetX
        y: navigationBar.height + offsetY
        width: viewArea.width
        height: viewArea.height
        visible: false
        Behavior on offsetX { NumberAnimation { duration: 500; easing.type: Easing.OutQuint } }
        Behavior on offsetY { NumberAnimation { duration: 500; easing.type: Easing.OutQuint } }
        onOffsetXChanged: settle()
        onOffsetYChanged: settle()

        Loader {
            id: soundPadLoader
            anchors.fill: parent
            active: false
            sourceComponent: SoundPadMainView { objectName: "soundPadMainView" }
            onLoaded: {
                if (soundPadView.padSelectedEarlier >= 0)
                    item.padSettingsArea.selectArea.selectPad(soundPadView.padSelectedEarlier)
            }
        }
        // A pad pressed on the mixer before the screen is first built is selected when it is.
        property int padSelectedEarlier: -1
        Loader {
            active: !soundPadLoader.active
            sourceComponent: PadStatusWatcher {
                onPadSelected: (pad) => soundPadView.padSelectedEarlier = pad
            }
        }

        function open() {
            // Built while still hidden, so that it becomes visible with the view as before.
            soundPadLoader.active = true
            visible = true
            opened = true
            offsetX = 0
            offsetY = 0
        }
        function close() {
            viewArea.visible = true
            opened = false
            offsetX = viewArea.width
            offsetY = viewArea.height
        }
        function settle() {
            if (offsetX >= viewArea.width && offsetY >= viewArea.height)
                visible = false
            if (offsetX === 0 && offsetY === 0)
                viewArea.visible = false
        }
    }

    SoundPadViewSwitchButton {
        id: soundPadSwitch
        objectName: "soundPadSwitch"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 100
        height: 100
        padTextColor: d.shownMode === "simple" ? "#000000" : "#ffffff"
        onBtnCheckedChanged: btnChecked ? soundPadView.open() : soundPadView.close()
    }

    AlertWindow {
        id: deviceConnectionAlert
        objectName: "deviceConnectionAlert"
        titleText: qsTr("device-connection-alert-title")
        descriptionText: qsTr("device-connection-alert-desc")
        dontShowAgainVisible: true
    }

    // Told once at start when the stored scenes could not be read whole: how many were read
    // back and where the damaged file is kept.
    AlertWindow {
        id: sceneListDamagedAlert
        objectName: "sceneListDamagedAlert"
        readonly property var report: {
            try {
                return Qt.createQmlObject(
                    "import QtQuick; import ruvaka.tk46; QtObject { property var report: SceneList.damagedAtStart }",
                    sceneListDamagedAlert, "SceneListDamage").report
            } catch (e) {
                return ({})
            }
        }
        titleText: qsTr("scene-list-damaged-title")
        descriptionText: report.keptAs ? qsTr("scene-list-damaged-desc").arg(report.recovered).arg(report.keptAs)
                                       : qsTr("scene-list-damaged-unkept-desc").arg(report.recovered)
        // Opened once the view is in its window.
        Component.onCompleted: if (report.recovered !== undefined) Qt.callLater(launch)
    }

    // The sound-check wizard; the menu and simple mode reach it through
    // SoundCheckService.windowLauncher.
    SoundCheckWindowLauncher {
        id: soundCheckWindowLauncher
        objectName: "soundCheckWindowLauncher"
    }

    // Opens the firmware window for a mixer with older firmware; the menu reaches it through
    // FirmwareUpdateService.windowLauncher.
    FirmwareUpdateWindowLauncher {
        id: firmwareUpdateWindowLauncher
        objectName: "firmwareUpdateWindowLauncher"
    }
}

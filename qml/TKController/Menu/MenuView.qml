import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import TKController

// The menu over the main view: a content area sliding in from the left with the main list,
// the settings list and the page area behind them, the window dimmed beside it. Only a click
// beside the menu or a back button closes it; Escape does not.
T.Popup {
    id: root

    // "hide", "toShow" (opening or dragged), "show" (open; only now the content takes input),
    // "toHide" (closing).
    readonly property string state: d.state
    property alias contentAreaX: contentArea.x
    readonly property real contentAreaWidth: contentArea.width
    readonly property bool enterTransitionRunning: openAnimation.running
    readonly property real visibleFraction:
        Math.max(0, Math.min(1, (contentArea.x + contentArea.width) / contentArea.width))
    readonly property alias mainList: mainList
    readonly property alias settingsList: settingsList
    readonly property alias detail: detail
    readonly property alias dimCover: dimCover

    // Starts a drag from the window's edge: the content area waits just outside the window.
    function beginDrag() {
        if (d.state !== "hide")
            return false
        contentArea.x = -contentArea.width
        d.state = "toShow"
        root.open()
        return true
    }

    function openContentAreaWithPopup() {
        if (openAnimation.running)
            return
        root.open()
        root.forceActiveFocus()
        openContentArea()
    }

    function openContentArea() {
        if (openAnimation.running)
            return
        if (contentArea.x === 0) {
            d.state = "show"
            return
        }
        d.state = "toShow"
        if (!root.opened && !root.visible)
            root.open()
        closeAnimation.stop()
        openAnimation.restart()
    }

    function closeContenAreaWithPopup() {
        if (d.state === "hide" || d.state === "toHide")
            return
        d.state = "toHide"
        openAnimation.stop()
        detail.close()
        var front = settingsList.status === "fold" ? settingsList.width : mainList.width
        mainList.resetSelectedItem()
        settingsList.resetSelectedItem()
        settingsList.hide()
        closeAnimation.to = contentArea.x - front
        closeAnimation.restart()
    }

    parent: T.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: false
    dim: false
    focus: true
    closePolicy: T.Popup.NoAutoClose
    background: null

    QtObject {
        id: d
        property string state: "hide"
    }

    NumberAnimation {
        id: openAnimation
        target: contentArea
        property: "x"
        to: 0
        duration: 300
        easing.type: Easing.OutCubic
        onFinished: d.state = "show"
    }
    NumberAnimation {
        id: closeAnimation
        target: contentArea
        property: "x"
        duration: 300
        easing.type: Easing.OutCubic
        onFinished: {
            settingsList.visibleTitle = false
            mainList.show()
            d.state = "hide"
            root.close()
        }
    }

    Connections {
        target: mainList
        function onSelectedItemChanged() {
            var name = mainList.selectedItem
            if (name === "none")
                return
            if (name === "settings") {
                detail.close()
                settingsList.expand()
                return
            }
            settingsList.hide()
            detail.leftPadding = mainList.width
            detail.targetDetailView = name
            detail.open()
        }
        function onBackButtonClicked() { root.closeContenAreaWithPopup() }
        function onSoundCheckClicked() { root.closeContenAreaWithPopup() }
    }
    Connections {
        target: settingsList
        function onSelectedItemChanged() {
            var name = settingsList.selectedItem
            if (name === "none")
                return
            mainList.hide()
            settingsList.visibleTitle = true
            settingsList.fold()
            detail.leftPadding = settingsList.width
            detail.targetDetailView = "settings." + name
            detail.open()
        }
        function onBackButtonClicked() {
            mainList.show()
            settingsList.expand()
            settingsList.resetSelectedItem()
            settingsList.visibleTitle = false
            detail.close()
        }
    }

    // Leaving the developer mode takes its page away.
    Connections {
        target: TKApplication
        function onDeveloperModeChanged() {
            if (!TKApplication.developerMode && detail.targetDetailView === "developer") {
                detail.close()
                detail.targetDetailView = "none"
            }
        }
    }

    contentItem: Item {
        // The window beside the menu, darkened with the part of the menu that shows.
        Rectangle {
            id: dimCover
            objectName: "menuDim"
            anchors.fill: parent
            color: "#000000"
            opacity: 0.6 * root.visibleFraction
        }
        MouseArea {
            objectName: "menuOutside"
            anchors.fill: parent
            onClicked: root.closeContenAreaWithPopup()
        }

        Item {
            id: contentArea
            objectName: "menuContentArea"
            x: -width
            width: 250
            height: parent.height
            enabled: root.state === "show"

            // Stacked so that the main list lies on top.
            MenuDetail {
                id: detail
                objectName: "menuDetail"
                width: Math.min(root.width - 150, 875)
                height: parent.height
            }
            SettingsMenuList {
                id: settingsList
                objectName: "settingsMenuList"
                height: parent.height
            }
            MainMenuList {
                id: mainList
                objectName: "mainMenuList"
                height: parent.height
                pageAvailable: detail.hasPage
                firmwareUpdateService: services.firmwareUpdate
                soundCheckService: services.soundCheck
                usbDriver: services.usbDriver
            }
        }
    }

    // Services of other parts of the program, found when they are part of it.
    QtObject {
        id: services
        property QtObject firmwareUpdate: null
        property QtObject soundCheck: null
        property QtObject usbDriver: null

        function lookup(imports, expression) {
            try {
                return Qt.createQmlObject("import QtQuick; " + imports
                                          + "; QtObject { property QtObject found: " + expression + " }",
                                          root, "MenuServices").found
            } catch (e) {
                return null
            }
        }

        Component.onCompleted: {
            firmwareUpdate = lookup("import TKController.FirmwareUpdate", "FirmwareUpdateService")
            soundCheck = lookup("import TKController.SoundCheck", "SoundCheckService")
            usbDriver = lookup("import ruvaka.tk46", "RTUSBDriverAccessor {}")
        }
    }
}

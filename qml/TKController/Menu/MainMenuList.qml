import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import ruvaka.rqframework
import Common
import TKController
import TKController.Window

// The first list of the menu: the pages, the settings, the links, and a footer with the
// versions and the copyright line (whose taps open the developer mode).
Rectangle {
    id: root

    readonly property string selectedItem: d.selectedItem
    // Which pages exist and which services answer; set by the menu.
    property var pageAvailable: function (name) { return true }
    property QtObject firmwareUpdateService: null
    property QtObject soundCheckService: null
    property QtObject usbDriver: null
    property string userGuideUrl: "https://www.ruvaka.example/tk46/user-guide/"
    property string copyrightText: "\u00A9 2026 Ruvaka Music. All rights reserved."
    readonly property string keySequence: "010110100101"
    readonly property alias developerConfirmWindow: developerConfirm
    readonly property alias tapArea: tapArea
    readonly property alias tappedSequence: d.taps
    readonly property alias itemGroup: group
    readonly property alias soundCheckButton: soundCheckButton
    readonly property alias footer: footer

    signal backButtonClicked()
    signal soundCheckClicked()

    function resetSelectedItem() {
        group.checkState = Qt.Unchecked
        for (var i = 0; i < group.buttons.length; ++i)
            group.buttons[i].checked = false
        d.selectedItem = "none"
    }
    function hide() { d.shown = false }
    // One tap on the copyright line: "1" on its right half, "0" on its left.
    function tap(rightHalf) {
        d.taps += rightHalf ? "1" : "0"
        tapTimer.restart()
    }
    function show() { d.shown = true }
    readonly property bool shown: d.shown
    readonly property real xOnShow: 0
    readonly property real xOnHide: -(width - 8)

    // The entries by their page name, for the menu and the tests.
    function item(name) {
        var all = [consoleFilesItem, soundPadFilesItem, settingsItem, userGuideItem, licenseItem,
                   privacyItem, firmwareUpdateItem, developerItem]
        for (var i = 0; i < all.length; ++i)
            if (all[i].objectName === name)
                return all[i]
        return null
    }

    width: 250
    color: "#1c1e20"
    x: d.shown ? xOnShow : xOnHide
    Behavior on x { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

    QtObject {
        id: d
        property string selectedItem: "none"
        property bool shown: true
        property string taps: ""

        function select(name) {
            selectedItem = name
        }
    }

    ButtonGroup { id: group; exclusive: true }

    // Clicks on the list's background stay in the menu.
    MouseArea { anchors.fill: parent }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: RQScreen.safeAreaTopMargin + 12
        anchors.leftMargin: RQScreen.safeAreaLeftMargin
        spacing: 0

        BackButton {
            Layout.leftMargin: 8
            onClicked: root.backButtonClicked()
        }
        Item { Layout.preferredHeight: 20 }

        MenuListItem {
            id: consoleFilesItem
            objectName: "console-files"
            text: qsTr("Console Files")
            checkable: true
            ButtonGroup.group: group
            enabled: root.pageAvailable(objectName)
            onClicked: d.select(objectName)
        }
        MenuListItem {
            id: soundPadFilesItem
            objectName: "sound-pad-files"
            text: qsTr("Sound Pad Files")
            checkable: true
            ButtonGroup.group: group
            enabled: root.pageAvailable(objectName)
            onClicked: d.select(objectName)
        }
        MenuListItem {
            id: settingsItem
            objectName: "settings"
            text: qsTr("Settings")
            checkable: true
            ButtonGroup.group: group
            onClicked: d.select(objectName)
        }
        MenuListItem {
            id: userGuideItem
            objectName: "user-guide"
            text: qsTr("User Guide")
            iconSource: "qrc:/TKController/Menu/external_link.svg"
            iconSize: 10
            onClicked: Qt.openUrlExternally(root.userGuideUrl)
        }
        MenuListItem {
            id: licenseItem
            objectName: "license"
            text: qsTr("License")
            checkable: true
            ButtonGroup.group: group
            onClicked: d.select(objectName)
        }
        MenuListItem {
            id: privacyItem
            objectName: "privacy"
            text: qsTr("Privacy")
            checkable: true
            ButtonGroup.group: group
            visible: Qt.platform.os === "ios"
            onClicked: d.select(objectName)
        }
        MenuListItem {
            id: firmwareUpdateItem
            objectName: "firmware-update"
            text: qsTr("Firmware Update")
            visible: Qt.platform.os !== "ios"
            enabled: root.firmwareUpdateService !== null && root.firmwareUpdateService.windowLauncher
            onClicked: root.firmwareUpdateService.windowLauncher.launch()
        }
        MenuListItem {
            id: developerItem
            objectName: "developer"
            text: qsTr("Developer")
            checkable: true
            ButtonGroup.group: group
            visible: TKApplication.developerMode
            onClicked: d.select(objectName)
            onVisibleChanged: {
                if (!visible && checked) {
                    checked = false
                    d.select("none")
                }
            }
        }

        Item { Layout.fillHeight: true }

        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 2; color: "#4D4D4D" }
        SoundCheckButton {
            id: soundCheckButton
            objectName: "soundCheckButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            Layout.bottomMargin: 16
            enabled: root.soundCheckService !== null && root.soundCheckService.windowLauncher
            onClicked: {
                root.soundCheckService.windowLauncher.launch()
                root.soundCheckClicked()
            }
        }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 2; color: "#4D4D4D" }

        ColumnLayout {
            id: footer
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: 12 + RQScreen.safeAreaBottomMargin
            spacing: 8

            GridLayout {
                Layout.alignment: Qt.AlignRight
                Layout.rightMargin: 16
                columns: 2
                columnSpacing: 8
                rowSpacing: 2
                FooterText { text: "TK46 Controller:"; Layout.alignment: Qt.AlignRight }
                FooterText { objectName: "appVersionText"; text: "V" + TKApplication.version }
                FooterText { text: "Firmware:"; Layout.alignment: Qt.AlignRight }
                FooterText { objectName: "firmwareVersionText"; text: TK46ConnectionWatcher.currentDeviceVersion }
                FooterText {
                    text: "RT USB Driver:"
                    visible: Qt.platform.os !== "ios"
                    Layout.alignment: Qt.AlignRight
                }
                FooterText {
                    objectName: "driverVersionText"
                    visible: Qt.platform.os !== "ios"
                    text: root.usbDriver ? root.usbDriver.version() : ""
                }
            }
            Text {
                id: copyright
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                horizontalAlignment: Text.AlignHCenter
                text: root.copyrightText
                font: TKControllerStyle.current.menu.footer.copyrightText.font
                color: "#9D9D9D"
                // Shrinks to the list's width rather than running past it.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8

                // The way into the developer mode: a tap code on the two halves of the line.
                MouseArea {
                    id: tapArea
                    objectName: "copyrightTapArea"
                    anchors.fill: parent
                    enabled: !TKApplication.developerMode
                    onClicked: (mouse) => root.tap(mouse.x >= width / 2)
                }
            }
        }
    }

    component FooterText: Text {
        font: TKControllerStyle.current.menu.footer.versionText.font
        color: "#9D9D9D"
    }

    Timer {
        id: tapTimer
        interval: 500
        onTriggered: {
            if (!developerConfirm.opened && !developerConfirm.visible && d.taps === root.keySequence) {
                developerConfirm.launch().then(function () {
                    TKApplication.developerMode = true
                    developerConfirm.close()
                }, function () {
                    developerConfirm.close()
                })
            }
            d.taps = ""
        }
    }

    ConfirmWindow {
        id: developerConfirm
        objectName: "developerConfirmWindow"
        titleText: "Hello Developer!"
        okText: "\\(' w ')/"
        cancelText: "(. _ .)"
    }
}

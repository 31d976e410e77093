import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import ruvaka.rqframework
import TKController

// The settings' own list: expanded beside the main list, folded into its place once a page is
// chosen (then with a title and a back button), or hidden under it.
Rectangle {
    id: root

    readonly property string selectedItem: d.selectedItem
    readonly property string status: d.status
    property bool visibleTitle: false
    readonly property real xOnExpand: 250
    readonly property real xOnFold: 0
    readonly property real xOnHide: -50
    readonly property alias itemGroup: group

    signal backButtonClicked()

    function resetSelectedItem() {
        for (var i = 0; i < group.buttons.length; ++i)
            group.buttons[i].checked = false
        d.selectedItem = "none"
    }
    function expand() { d.status = "expand" }
    function fold() { d.status = "fold" }
    function hide() { d.status = "hide" }

    function item(name) {
        for (var i = 0; i < repeater.count; ++i)
            if (repeater.itemAt(i).objectName === name)
                return repeater.itemAt(i)
        return null
    }

    width: 300
    color: "#24272a"
    x: d.status === "expand" ? xOnExpand : d.status === "fold" ? xOnFold : xOnHide
    Behavior on x { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

    QtObject {
        id: d
        property string selectedItem: "none"
        property string status: "hide"
    }

    ButtonGroup { id: group; exclusive: true }

    MouseArea { anchors.fill: parent }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: RQScreen.safeAreaTopMargin + 12
        spacing: 0

        // The title row keeps its place while hidden, so the entries do not jump.
        RowLayout {
            Layout.preferredHeight: 50
            Layout.leftMargin: 8
            spacing: 4
            opacity: root.visibleTitle ? 1 : 0
            enabled: root.visibleTitle
            Behavior on opacity { NumberAnimation { duration: 200 } }
            BackButton {
                objectName: "settingsBackButton"
                onClicked: root.backButtonClicked()
            }
            Text {
                text: qsTr("Settings")
                font: TKControllerStyle.current.menu.listItem.text.font
                color: "#ffffff"
            }
        }
        Item { Layout.preferredHeight: 20 }

        Repeater {
            id: repeater
            model: [
                { name: "language", text: qsTr("Language") },
                { name: "assignable-foot-switch", text: qsTr("FOOT SW") },
                { name: "mix-minus", text: qsTr("MIX MINUS") },
                { name: "headset-gain", text: qsTr("HEADSET MIC Gain") },
                { name: "output", text: qsTr("OUTPUT") },
                { name: "stereo-pair", text: qsTr("STEREO PAIR") },
                { name: "ch1-prest-led-color", text: qsTr("CH1 PRESET LED Color") },
                { name: "options", text: qsTr("Options") }
            ]
            MenuListItem {
                required property var modelData
                objectName: modelData.name
                text: modelData.text
                checkable: true
                ButtonGroup.group: group
                Layout.preferredWidth: 260
                onClicked: d.selectedItem = modelData.name
            }
        }
        Item { Layout.fillHeight: true }
    }
}

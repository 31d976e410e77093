import QtQuick
import QtQuick.Layouts
import TKController
import TKController.Menu

// What the program reports about its use, and the switch that allows it.
Item {
    id: root

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 90
        anchors.leftMargin: 60
        anchors.rightMargin: 60
        spacing: 20

        BasicDescriptionText {
            Layout.fillWidth: true
            Layout.margins: 20
            text: qsTr("privacy-policy")
            wrapMode: Text.Wrap
        }
        TableRowSwitch {
            id: analyticsRow
            objectName: "analyticsRow"
            Layout.fillWidth: true
            text: qsTr("Allow Data To Be Send")
            switchControl.checked: TKApplication.analyticsEnabled
            Connections {
                target: analyticsRow.switchControl
                function onToggled() { TKApplication.analyticsEnabled = analyticsRow.switchControl.checked }
            }
        }
        Item { Layout.fillHeight: true }
    }
}

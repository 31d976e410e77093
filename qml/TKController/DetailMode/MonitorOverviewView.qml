import QtQuick
import Common

// The monitor-mix tile: a title and the open button.
Rectangle {
    id: root

    signal monitorMixOpenButtonClicked()

    implicitWidth: 245
    implicitHeight: 40
    radius: 12
    color: "#0f0f0f"

    OverviewBoxTitleText {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        text: "MONITOR MIX"
    }
    DetailViewOpenButton {
        anchors.top: parent.top
        anchors.right: parent.right
        onClicked: root.monitorMixOpenButtonClicked()
    }
}

import QtQuick

// The pad grid over the selected pad's settings. Pressing a pad on the mixer (it starts
// playing) or arming it for recording selects it here too.
Item {
    id: root

    readonly property alias selectArea: selectArea
    readonly property alias detailArea: detailArea
    readonly property alias statusWatcher: watcher
    readonly property int selectedPadIndex: selectArea.selectedPadIndex

    PadStatusWatcher {
        id: watcher
        onPadSelected: (pad) => selectArea.selectPad(pad)
    }

    PadSelectArea {
        id: selectArea
        objectName: "padSelectArea"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        statusWatcher: watcher
    }

    PadDetailSettingsArea {
        id: detailArea
        objectName: "padDetailSettingsArea"
        anchors.top: selectArea.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        selectedPadIndex: selectArea.selectedPadIndex
    }
}

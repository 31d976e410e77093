import QtQuick
import Common
import TKController

// A labelled on/off button bound to one parameter in index form.
Item {
    id: root

    property int paramID
    property string text
    readonly property bool checked: handler.current !== 0

    implicitWidth: Math.max(52, label.implicitWidth + 20)
    implicitHeight: 24

    RQIndexParamHandler {
        id: handler
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: root.paramID
    }

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: root.checked ? "#e6e6e6" : "transparent"
        border.width: 1
        border.color: root.checked ? "#e6e6e6" : "#707274"
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        font.family: TKStyle.current.text.font.family
        font.pixelSize: 12
        font.bold: true
        color: root.checked ? "#101216" : "#a0a4a8"
    }
    MouseArea {
        anchors.fill: parent
        onClicked: handler.setCurrent(root.checked ? 0 : 1)
    }
}

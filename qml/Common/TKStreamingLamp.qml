import QtQuick
import QtQuick.Controls.Basic
import Common
import ruvaka.rqframework

// "ON" or "OFF" with a lamp, showing a two-state parameter.
Control {
    id: root

    property string deviceID: ""
    property int paramID: RQParamID.InvalidID
    property bool reverse: false
    property color textColor: "white"
    property real lampSize: 8
    property real lampSpacing: 4
    readonly property bool active: (handler.current === 1) !== root.reverse

    padding: 0
    font: TKStyle.current.text.font

    RQIndexParamHandler {
        id: handler
        deviceID: root.deviceID
        paramID: root.paramID
    }

    contentItem: Row {
        spacing: root.lampSpacing
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.active ? "ON" : "OFF"
            color: root.textColor
            font: root.font
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: root.lampSize
            height: root.lampSize
            radius: width / 2
            color: root.active ? "#46bc28" : "#c0c0c0"
        }
    }
}

import QtQuick
import Common
import TKController

// An on/off switch bound to one parameter in index form.
Item {
    id: root

    property int paramID
    readonly property bool checked: handler.current !== 0

    implicitWidth: 40
    implicitHeight: 22
    opacity: enabled ? 1 : 0.6

    function toggle() {
        var next = root.checked ? 0 : 1
        // Write only a real change, so the mixer's own toggles are not echoed back.
        if (next !== handler.current)
            handler.setCurrent(next)
    }

    RQIndexParamHandler {
        id: handler
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: root.paramID
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.checked ? "#3fc1c9" : "#3a3e42"
        Behavior on color { ColorAnimation { duration: 120 } }
        Rectangle {
            width: parent.height - 4
            height: width
            radius: width / 2
            y: 2
            x: root.checked ? parent.width - width - 2 : 2
            color: "#ffffff"
            Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        }
    }
    MouseArea {
        anchors.fill: parent
        anchors.margins: -6
        onClicked: root.toggle()
    }
}

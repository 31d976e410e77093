import QtQuick
import Common
import TKController

// A horizontal slider bound to one parameter in index form, with the value shown above the
// knob while it is held. `centred` fills from the middle (pan).
Item {
    id: root

    property int paramID
    property bool centred: false
    property int toolTipWidth: 60
    readonly property int current: handler.current
    readonly property bool pressed: mouse.pressed
    readonly property real knobSize: 16
    readonly property real span: Math.max(1, handler.maximum - handler.minimum)
    readonly property real position: (handler.current - handler.minimum) / span

    implicitHeight: 24

    function indexAt(x) {
        var p = Math.max(0, Math.min(1, (x - knobSize / 2) / Math.max(1, width - knobSize)))
        return Math.round(handler.minimum + p * span)
    }

    RQIndexParamHandler {
        id: handler
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: root.paramID
    }
    RQTextParamHandler {
        id: textHandler
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: root.paramID
    }

    Rectangle {
        id: track
        x: root.knobSize / 2
        width: root.width - root.knobSize
        height: 4
        radius: 2
        anchors.verticalCenter: parent.verticalCenter
        color: "#3a3e42"
        Rectangle {
            readonly property real from: root.centred ? track.width / 2 : 0
            readonly property real to: track.width * root.position
            x: Math.min(from, to)
            width: Math.abs(to - from)
            height: parent.height
            radius: 2
            color: "#c8ccd0"
        }
        Rectangle {
            visible: root.centred
            x: track.width / 2 - 1
            width: 2
            height: 10
            anchors.verticalCenter: parent.verticalCenter
            color: "#707274"
        }
    }
    Rectangle {
        id: knob
        width: root.knobSize
        height: root.knobSize
        radius: width / 2
        anchors.verticalCenter: parent.verticalCenter
        x: (root.width - root.knobSize) * root.position
        color: root.pressed ? "#d0d0d0" : "#ffffff"
    }
    Rectangle {
        visible: root.pressed
        width: root.toolTipWidth
        height: 22
        radius: 4
        color: "#e6e6e6"
        x: Math.max(0, Math.min(root.width - width, knob.x + knob.width / 2 - width / 2))
        y: knob.y - height - 6
        Text {
            anchors.centerIn: parent
            text: textHandler.text
            font.family: TKStyle.current.text.font.family
            font.pixelSize: 12
            color: "#101216"
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        anchors.topMargin: -6
        anchors.bottomMargin: -6
        preventStealing: true
        function follow(x) {
            var i = root.indexAt(x)
            if (i !== handler.current)
                handler.setCurrent(i)
        }
        onPressed: (m) => follow(m.x)
        onPositionChanged: (m) => { if (pressed) follow(m.x) }
    }
}

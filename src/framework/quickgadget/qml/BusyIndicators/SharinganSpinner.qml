import QtQuick

// Eight marks on a circle; a bright group of three walks round.
Item {
    id: root

    property real radius: 25
    property color color: "#FAFAFA"
    property bool useCircle: false
    property alias running: timer.running

    property int current: 0

    width: 2 * radius
    height: 2 * radius

    Timer {
        id: timer
        interval: 80
        repeat: true
        running: root.visible
        onTriggered: root.current = (root.current + 1) % 8
    }

    Repeater {
        model: 8
        Rectangle {
            required property int index
            readonly property real angle: -45 * index
            readonly property bool lit: Math.abs(index - root.current) <= 1 || (root.current === 7 && index === 0)
            width: root.radius / 2
            height: root.useCircle ? width : width / 2
            radius: root.useCircle ? width / 2 : 0
            color: root.color
            x: root.width / 2 + Math.cos(angle * Math.PI / 180) * root.radius / 2 - width / 2
            y: root.height / 2 + Math.sin(angle * Math.PI / 180) * root.radius / 2 - height / 2
            rotation: angle
            opacity: lit ? 1 : 0.3
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
    }
}

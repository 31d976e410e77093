import QtQuick

// One edge handle of the trim range, rounded on its outer side. Pointer positions are
// reported in the parent's coordinates; the handle reacts within 10 pixels around it.
Item {
    id: root

    property color color: "#F7D649"
    property bool roundLeft: true
    readonly property alias pulse: pulseAnimation
    readonly property alias pressed: area.pressed

    signal pressedAt(real x)
    signal movedTo(real x)
    signal released()

    opacity: 0.75

    Item {
        anchors.fill: parent
        clip: true
        Rectangle {
            x: root.roundLeft ? 0 : -width / 2
            width: parent.width * 2
            height: parent.height
            radius: parent.width / 2
            color: root.color
        }
    }

    NumberAnimation {
        id: pulseAnimation
        target: root
        property: "scale"
        from: 1.05
        to: 1
        duration: 200
    }

    MouseArea {
        id: area
        anchors.fill: parent
        anchors.margins: -10
        preventStealing: true
        onPressed: function (mouse) { root.pressedAt(root.x + x + mouse.x) }
        onPositionChanged: function (mouse) { root.movedTo(root.x + x + mouse.x) }
        onReleased: root.released()
        onCanceled: root.released()
    }
}

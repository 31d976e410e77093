import QtQuick

// Three rounded bars that fold into a back arrow (state "stateBack").
Item {
    id: root

    property color lineColor: "#600000"
    readonly property real barHeight: 2.6

    state: "stateMenu"
    implicitWidth: 28
    implicitHeight: 30

    Rectangle {
        id: top
        width: root.width; height: root.barHeight; radius: height / 2
        color: root.lineColor
        y: root.height * 0.25 - height / 2
    }
    Rectangle {
        id: middle
        width: root.width; height: root.barHeight; radius: height / 2
        color: root.lineColor
        y: root.height * 0.5 - height / 2
    }
    Rectangle {
        id: bottom
        width: root.width; height: root.barHeight; radius: height / 2
        color: root.lineColor
        y: root.height * 0.75 - height / 2
    }

    states: [
        State { name: "stateMenu" },
        State {
            name: "stateBack"
            PropertyChanges { top.rotation: 45; top.y: root.height * 0.5 - top.height / 2 }
            PropertyChanges { bottom.rotation: -45; bottom.y: root.height * 0.5 - bottom.height / 2 }
            PropertyChanges { middle.color: "transparent" }
        }
    ]
    transitions: Transition {
        NumberAnimation { properties: "rotation,y"; duration: 350; easing.type: Easing.InOutQuad }
        ColorAnimation { duration: 350; easing.type: Easing.InOutQuad }
    }
}

import QtQuick
import QtQuick.Controls
import "qrc:/QuickGadget/Shapes"

// A round play / pause toggle. The space key toggles it; held-down repeats are ignored.
AbstractButton {
    id: root

    property color color: "#fefefe"

    implicitWidth: 56
    implicitHeight: 56
    checkable: true
    focus: true
    focusPolicy: Qt.StrongFocus

    Keys.onPressed: function (event) {
        if (event.key !== Qt.Key_Space)
            return
        event.accepted = true
        if (!event.isAutoRepeat) {
            root.toggle()
            root.toggled()
        }
    }
    Keys.onReleased: function (event) {
        if (event.key === Qt.Key_Space)
            event.accepted = true
    }

    background: Rectangle {
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: root.color
        opacity: root.pressed ? 0.6 : 1
    }

    contentItem: Item {
        // Play: a triangle pointing right, nudged right so that it looks centred.
        Triangle {
            visible: !root.checked
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: 2
            width: 20
            height: 18
            rotation: 90
            color: root.color
        }
        // Pause: two bars.
        Row {
            visible: root.checked
            anchors.centerIn: parent
            spacing: 6
            Repeater {
                model: 2
                Rectangle { width: 5; height: 20; radius: 1; color: root.color }
            }
        }
    }
}

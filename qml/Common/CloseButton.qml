import QtQuick
import QtQuick.Controls.Basic

// A white cross without background.
Button {
    id: root

    implicitWidth: 40
    implicitHeight: 40
    padding: 0
    background: Item {}
    contentItem: Item {
        Repeater {
            model: [45, -45]
            Rectangle {
                required property int modelData
                anchors.centerIn: parent
                width: 24 * Math.SQRT2
                height: 2
                radius: 1
                rotation: modelData
                antialiasing: true
                color: root.down ? Qt.darker("white", 2) : "white"
            }
        }
    }
}

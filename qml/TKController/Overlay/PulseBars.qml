import QtQuick

// Bars that grow and shrink one after another.
Item {
    id: root

    property int count: 3
    property real spacing: width / 6
    property color color: "#ffffff"

    implicitWidth: 30
    implicitHeight: 30

    Row {
        anchors.fill: parent
        spacing: root.spacing
        Repeater {
            model: root.count
            Rectangle {
                id: bar
                width: (root.width - root.spacing * (root.count - 1)) / root.count
                height: root.height
                anchors.verticalCenter: parent.verticalCenter
                color: root.color
                radius: width / 4
                transform: Scale { id: sc; origin.y: bar.height / 2; yScale: 0.4 }
                SequentialAnimation {
                    running: root.visible
                    loops: Animation.Infinite
                    PauseAnimation { duration: index * 120 }
                    NumberAnimation { target: sc; property: "yScale"; from: 0.4; to: 1; duration: 300 }
                    NumberAnimation { target: sc; property: "yScale"; from: 1; to: 0.4; duration: 300 }
                    PauseAnimation { duration: (root.count - 1 - index) * 120 }
                }
            }
        }
    }
}

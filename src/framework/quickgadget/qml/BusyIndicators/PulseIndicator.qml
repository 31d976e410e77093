import QtQuick

// Bars that swell one after another.
Item {
    id: root

    property int barCount: 3
    property color color: "white"
    property real spacing: 5

    implicitWidth: 30
    implicitHeight: 30

    property int started: 0

    function restart() {
        started = 0
        if (visible)
            starter.start()
    }

    onVisibleChanged: {
        if (visible) {
            restart()
        } else {
            starter.stop()
            started = 0
        }
    }
    Component.onCompleted: restart()

    // Starts the next bar every 80 ms.
    Timer {
        id: starter
        interval: 80
        repeat: true
        onTriggered: {
            root.started += 1
            if (root.started >= root.barCount)
                stop()
        }
    }

    Row {
        anchors.centerIn: parent
        spacing: root.spacing
        Repeater {
            model: root.barCount
            Rectangle {
                id: bar
                required property int index
                width: root.width / root.barCount - root.spacing
                height: root.height / 1.5
                color: root.color
                transform: Scale {
                    id: scale
                    origin.y: bar.height / 2
                    yScale: 1
                }
                SequentialAnimation {
                    running: root.visible && bar.index < root.started
                    loops: Animation.Infinite
                    onRunningChanged: if (!running) scale.yScale = 1
                    NumberAnimation { target: scale; property: "yScale"; from: 1; to: 1.5; duration: 300 }
                    NumberAnimation { target: scale; property: "yScale"; from: 1.5; to: 1; duration: 300 }
                    PauseAnimation { duration: root.barCount * 150 }
                }
            }
        }
    }
}

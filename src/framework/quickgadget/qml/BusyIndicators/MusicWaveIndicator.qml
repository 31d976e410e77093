import QtQuick

// Four bars standing on the bottom edge, each pulsing at its own pace.
Item {
    id: root

    property color color: "white"

    readonly property real spacing: (0.3 * width / 4) * 4 / 3
    readonly property real barWidth: (width - 3 * spacing) / 4
    property real elapsed: 0

    implicitWidth: 30
    implicitHeight: 30

    function ratio(elapsedMs, period, delay) {
        var t = ((elapsedMs + delay) % period) / period
        return t < 0.5 ? 1 + Math.cos(3.14 * (1 + t)) : 1 + Math.cos(3.14 * t)
    }

    Timer {
        interval: 20
        repeat: true
        running: root.visible
        onRunningChanged: if (running) root.elapsed = 0
        onTriggered: root.elapsed += interval
    }

    Repeater {
        model: [
            { top: 0.5, period: 1000, delay: 0 },
            { top: 0.75, period: 700, delay: 100 },
            { top: 0.75, period: 707, delay: 200 },
            { top: 0.5, period: 1007, delay: 300 }
        ]
        Rectangle {
            required property int index
            required property var modelData
            readonly property real low: 0.15 * root.height
            x: index * (root.barWidth + root.spacing)
            width: root.barWidth
            height: low + (modelData.top * root.height - low)
                    * root.ratio(root.elapsed, modelData.period, modelData.delay)
            anchors.bottom: parent.bottom
            color: root.color
        }
    }
}

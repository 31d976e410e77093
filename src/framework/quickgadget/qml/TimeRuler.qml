import QtQuick
import QuickGadget 1.0

// A time scale: tick marks with a label at each major mark. Times are in microseconds.
Item {
    id: root

    property color primaryColor: "#585858"
    property color secondaryColor: "#333333"
    property real durationPerPixel: 1000
    property real startTime: 0
    property real markInterval: 100000
    property int majorMarkSteps: 5
    property font font: Qt.font({ pixelSize: 12 })

    readonly property real majorInterval: majorMarkSteps * markInterval
    readonly property real firstMajorMark: Math.ceil(startTime / majorInterval) * majorInterval
    readonly property real majorIntervalPixels: majorInterval / durationPerPixel

    clip: true

    // "m:ss" for whole-second intervals, else "ss.cc" with the minutes ahead when there are any.
    function label(t, interval) {
        function two(n) { return (n < 10 ? "0" : "") + n }
        var m = Math.floor(t / 60000000)
        var s = Math.floor(t / 1000000) % 60
        var c = Math.floor((t % 1000000) / 10000)
        if (interval % 1000000 !== 0)
            return (m > 0 ? two(m) + ":" : "") + two(s) + "." + two(c)
        return two(m) + ":" + two(s)
    }

    // Wider by one major interval and shifted instead of repainted while the start time moves.
    Ruler {
        objectName: "ruler"
        x: -(((root.majorInterval - (root.firstMajorMark - root.startTime)) % root.majorInterval)
             / root.durationPerPixel)
        width: root.width + root.majorIntervalPixels
        height: root.height
        primaryColor: root.primaryColor
        secondaryColor: root.secondaryColor
        majorMarkSteps: root.majorMarkSteps
        markInterval: root.markInterval / root.durationPerPixel
    }

    Repeater {
        objectName: "labels"
        model: root.majorInterval > 0 && root.durationPerPixel > 0
               ? Math.floor(root.width * root.durationPerPixel / root.majorInterval) + 1 : 0
        Text {
            required property int index
            readonly property real time: root.firstMajorMark + index * root.majorInterval
            x: (time - root.startTime) / root.durationPerPixel - 2
            y: 12
            visible: time >= 0
            color: root.primaryColor
            font: root.font
            text: root.label(time, root.majorInterval)
        }
    }
}

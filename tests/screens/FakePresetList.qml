import QtQuick

// Stands in for the application's preset list: records every recall and answers each one
// after `delay` ms with `result` (or fails with `error`), one at a time in order.
Item {
    id: root

    property int delay: 0
    property bool result: true
    property string error: ""
    property var recalled: []
    property var devices: []
    property var waiting: []

    function recall(deviceID, presetID, callback) {
        recalled = recalled.concat([presetID])
        devices = devices.concat([deviceID])
        waiting.push(callback)
        timer.restart()
    }

    Timer {
        id: timer
        interval: Math.max(1, root.delay)
        onTriggered: {
            var callback = root.waiting.shift()
            if (root.waiting.length > 0)
                restart()
            if (callback)
                callback(root.error === "" ? null : new Error(root.error), root.result)
        }
    }
}

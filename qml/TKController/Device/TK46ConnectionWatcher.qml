pragma Singleton
import QtQuick
import ruvaka.rqframework

// Which device the screens address (the first of the device list) and whether it is a real
// mixer rather than the virtual one.
QtObject {
    id: watcher

    readonly property string currentDeviceID: device.deviceID
    readonly property string currentDeviceVersion: device.version
    readonly property bool online: d.online

    property QtObject d: QtObject {
        property bool online: false
    }

    property RQDevice device: RQDevice {}

    property RQDeviceList deviceList: RQDeviceList {
        onDeviceIDsChanged: watcher.follow()
    }

    function follow() {
        var ids = deviceList.deviceIDs
        // An empty list keeps the last device: nothing else could be addressed anyway.
        if (!ids || ids.length === 0)
            return
        device.deviceID = ids[0]
        d.online = ids[0].indexOf("virtual") < 0
    }

    Component.onCompleted: follow()
}

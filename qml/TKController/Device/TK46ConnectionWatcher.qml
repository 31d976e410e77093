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

    // The analytics facade: FirebaseAnalytics of the application's module, looked up when a
    // connection is first reported, so that this module also runs where the application's is
    // absent (nothing is reported then). Tests may set a stand-in.
    property QtObject analytics: null

    property QtObject d: QtObject {
        property bool online: false
    }

    property RQDevice device: RQDevice {}

    property RQDeviceList deviceList: RQDeviceList {
        onDeviceIDsChanged: watcher.follow()
    }

    function analyticsService() {
        if (analytics === null) {
            try {
                analytics = Qt.createQmlObject(
                    "import QtQuick; import ruvaka.tk46; QtObject { property QtObject service: FirebaseAnalytics }",
                    watcher, "TK46ConnectionWatcher").service
            } catch (e) {
                // The application's module is not registered.
            }
        }
        return analytics
    }

    function isReal(id) {
        return id !== "" && id.indexOf("virtual") < 0
    }

    function follow() {
        var ids = deviceList.deviceIDs
        // An empty list keeps the last device: nothing else could be addressed anyway.
        if (!ids || ids.length === 0)
            return
        device.deviceID = ids[0]
        d.online = isReal(ids[0])
    }

    // The version arrives after the connection, so its change is when a connection is
    // reported. The device addressed decides, not `online`: that follows the device id, so
    // while a lost mixer gives way to the virtual one it is still true and the virtual
    // mixer's version would be reported as a connection.
    onCurrentDeviceVersionChanged: {
        if (!isReal(device.deviceID))
            return
        var service = analyticsService()
        if (service)
            service.sendDeviceConnectedEvent("TK46", currentDeviceVersion)
    }

    Component.onCompleted: follow()
}

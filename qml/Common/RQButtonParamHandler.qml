import QtQuick
import ruvaka.rqframework

// Keeps `target.checked` true exactly when the parameter's index is 1, and writes the
// user's toggles. A change made by its own re-read is never written back.
Item {
    id: root

    // Nothing to draw: kept out of the scene, which the renderer walks on every frame.
    visible: false

    property string deviceID: ""
    property int paramID: RQParamID.InvalidID
    property QtObject target: null
    readonly property RQParameterAccessor paramAccessor: accessor

    function refresh() {
        // Without a parameter there is nothing to read; a local toggle keeps its state.
        if (d.syncing || !root.target || root.paramID === RQParamID.InvalidID)
            return
        d.syncing = true
        root.target.checked = accessor.current(RQParameterAccessor.Index) === 1
        d.syncing = false
    }

    onDeviceIDChanged: {
        accessor.deviceID = deviceID
        accessor.paramID = paramID
        refresh()
    }
    onParamIDChanged: {
        accessor.paramID = paramID
        refresh()
    }
    onTargetChanged: refresh()
    Component.onCompleted: {
        accessor.deviceID = deviceID
        accessor.paramID = paramID
        refresh()
    }

    QtObject {
        id: d
        property bool syncing: false
    }

    Connections {
        target: root.target
        function onCheckedChanged() {
            if (d.syncing || root.paramID === RQParamID.InvalidID)
                return
            d.syncing = true
            accessor.setCurrent(root.target.checked, RQParameterAccessor.Index)
            d.syncing = false
        }
    }

    RQParameterAccessor {
        id: accessor
        onCurrentChanged: {
            if (root.target && root.paramID !== RQParamID.InvalidID)
                root.refresh()
        }
    }

    RQSystem {
        onDatabaseRefreshed: (deviceID, options) => {
            if (deviceID === root.deviceID)
                root.refresh()
        }
    }
}

import QtQuick
import ruvaka.rqframework

// A parameter in index form, kept in step with the mixer.
Item {
    id: root

    // Nothing to draw: kept out of the scene, which the renderer walks on every frame.
    visible: false

    property string deviceID: ""
    property int paramID: RQParamID.InvalidID
    readonly property RQParameterAccessor paramAccessor: accessor
    readonly property int current: d.current
    readonly property int minimum: d.minimum
    readonly property int maximum: d.maximum

    function setCurrent(value) {
        accessor.setCurrent(value, RQParameterAccessor.Index)
    }

    function refresh() {
        d.minimum = d.number(accessor.minimum(RQParameterAccessor.Index))
        d.maximum = d.number(accessor.maximum(RQParameterAccessor.Index))
        d.current = d.number(accessor.current(RQParameterAccessor.Index))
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
    Component.onCompleted: {
        accessor.deviceID = deviceID
        accessor.paramID = paramID
        refresh()
    }

    QtObject {
        id: d
        property int current: 0
        property int minimum: 0
        property int maximum: 0
        function number(v) { return v === undefined || v === null ? 0 : v }
    }

    RQParameterAccessor {
        id: accessor
        onCurrentChanged: d.current = d.number(accessor.current(RQParameterAccessor.Index))
    }

    RQSystem {
        onDatabaseRefreshed: (deviceID, options) => {
            if (deviceID === root.deviceID)
                root.refresh()
        }
    }
}

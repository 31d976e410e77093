import QtQuick
import ruvaka.rqframework

// A parameter in value form (a number that may have a fraction), kept in step with the mixer.
Item {
    id: root

    property string deviceID: ""
    property int paramID: RQParamID.InvalidID
    property int defaultValue: 0
    readonly property RQParameterAccessor paramAccessor: accessor
    readonly property var current: d.current
    readonly property var minimum: d.minimum
    readonly property var maximum: d.maximum
    readonly property var initial: d.initial

    function setCurrent(value) {
        accessor.setCurrent(value, RQParameterAccessor.Value)
    }

    function incDec(count) {
        accessor.incDec(count)
    }

    function refresh() {
        d.minimum = d.value(accessor.minimum(RQParameterAccessor.Value))
        d.maximum = d.value(accessor.maximum(RQParameterAccessor.Value))
        d.current = d.value(accessor.current(RQParameterAccessor.Value))
        d.initial = d.value(accessor.initial(RQParameterAccessor.Value))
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
        property var current: root.defaultValue
        property var minimum: root.defaultValue
        property var maximum: root.defaultValue
        property var initial: root.defaultValue
        function value(v) { return v === undefined || v === null ? root.defaultValue : v }
    }

    RQParameterAccessor {
        id: accessor
        onCurrentChanged: d.current = d.value(accessor.current(RQParameterAccessor.Value))
    }

    RQSystem {
        onDatabaseRefreshed: (deviceID, options) => {
            if (deviceID === root.deviceID)
                root.refresh()
        }
    }
}

import QtQuick
import ruvaka.rqframework

// A parameter in text form. Assigning `text` writes it; a text the parameter refuses is
// replaced at once by the parameter's own text.
Item {
    id: root

    // Nothing to draw: kept out of the scene, which the renderer walks on every frame.
    visible: false

    property string deviceID: ""
    property int paramID: RQParamID.InvalidID
    property string text: ""
    readonly property RQParameterAccessor paramAccessor: accessor

    function refresh() {
        d.syncing = true
        root.text = d.read()
        d.syncing = false
    }

    onTextChanged: {
        if (d.syncing)
            return
        d.syncing = true
        accessor.setCurrent(root.text, RQParameterAccessor.Text)
        root.text = d.read()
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
    Component.onCompleted: {
        accessor.deviceID = deviceID
        accessor.paramID = paramID
        refresh()
    }

    QtObject {
        id: d
        property bool syncing: false
        function read() {
            var v = accessor.current(RQParameterAccessor.Text)
            return v === undefined || v === null ? "" : String(v)
        }
    }

    RQParameterAccessor {
        id: accessor
        onCurrentChanged: {
            if (!d.syncing) {
                root.refresh()
                return
            }
            // Our own write came back: the parameter may have reformatted the text.
            var t = d.read()
            if (t !== root.text) {
                console.warn("[RQTextParamHandler] Warn >>> Parameter value mismatch.", root.text, t)
                root.text = t
            }
        }
    }

    RQSystem {
        onDatabaseRefreshed: (deviceID, options) => {
            if (deviceID === root.deviceID)
                root.refresh()
        }
    }
}

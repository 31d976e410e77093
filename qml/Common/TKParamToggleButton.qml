import QtQuick
import ruvaka.rqframework

// A toggle button bound to a two-state parameter.
TKToggleButton {
    id: root

    property string deviceID: ""
    property int paramID: RQParamID.InvalidID

    RQButtonParamHandler {
        deviceID: root.deviceID
        paramID: root.paramID
        target: root
    }
}

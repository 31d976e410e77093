import QtQuick
import ruvaka.rqframework

// A parameter shown in its text form.
Text {
    id: root

    property string deviceID: ""
    property int paramID: RQParamID.InvalidID
    readonly property RQTextParamHandler handler: textHandler

    text: textHandler.text

    RQTextParamHandler {
        id: textHandler
        deviceID: root.deviceID
        paramID: root.paramID
    }
}

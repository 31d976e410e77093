import QtQuick
import Common
import ruvaka.rqframework
import TKController

// The compressor's output gain with its automatic make-up switch. While make-up is automatic
// the mixer sets the gain, so the field and the slider are locked.
Item {
    id: root

    property int outGainParamID: RQParamID.InvalidID
    property int makeupOnfParamID: RQParamID.InvalidID
    property TextStyle textStyle: TKControllerStyle.current.texts.parameterControl
    readonly property bool autoMakeup: makeupButton.checked
    readonly property alias makeupButton: makeupButton
    readonly property alias editField: field
    readonly property alias slider: slider

    implicitWidth: 295
    implicitHeight: 60

    Row {
        id: topRow
        width: parent.width
        height: 26
        spacing: 8
        ParameterControlText {
            id: title
            anchors.verticalCenter: parent.verticalCenter
            textStyle: root.textStyle
            text: "GAIN"
        }
        TKToggleButtonOutline {
            id: makeupButton
            objectName: "autoMakeupButton"
            anchors.verticalCenter: parent.verticalCenter
            text: "Auto Makeup"
            topPadding: 2
            bottomPadding: 2
        }
        // The edit field keeps to the right end.
        Item {
            width: Math.max(0, topRow.width - title.width - makeupButton.width - field.width - 3 * topRow.spacing)
            height: 1
        }
        ParamEditField {
            id: field
            objectName: "editField"
            anchors.verticalCenter: parent.verticalCenter
            width: 90
            height: 22
            enabled: !root.autoMakeup
            deviceID: TK46ConnectionWatcher.currentDeviceID
            paramID: root.outGainParamID
            font: root.textStyle.font
            color: root.autoMakeup ? "#808080" : root.textStyle.color
        }
    }

    RQButtonParamHandler {
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: root.makeupOnfParamID
        target: makeupButton
    }

    TKSlider {
        id: slider
        objectName: "slider"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 26
        padding: 0
        enabled: !root.autoMakeup
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: root.outGainParamID
    }
}

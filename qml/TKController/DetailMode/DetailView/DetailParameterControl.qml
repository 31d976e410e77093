import QtQuick
import Common
import ruvaka.rqframework
import TKController

// A labelled parameter slider of the detail views: title at the top left, the value as
// editable text at the top right, the slider across the bottom. "type_Pan" gives a slider
// filled from the centre, which always resets to the initial value on a double click.
Item {
    id: root

    property string titleText: ""
    property int paramID: RQParamID.InvalidID
    property string type: "type_Normal"
    property bool enabledInitialValueReset: false
    property var initialValue: null
    property int initialValueExpressionType: RQParameterAccessor.Index
    property TextStyle textStyle: TKControllerStyle.current.texts.parameterControl
    readonly property TKSlider slider: sliderLoader.item
    readonly property alias editField: field

    implicitWidth: 295
    implicitHeight: 52

    ParameterControlText {
        id: title
        objectName: "title"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.right: field.left
        anchors.rightMargin: 8
        elide: Text.ElideRight
        textStyle: root.textStyle
        text: root.titleText
    }

    ParamEditField {
        id: field
        objectName: "editField"
        anchors.right: parent.right
        anchors.verticalCenter: title.verticalCenter
        width: 90
        height: 22
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: root.paramID
        font: root.textStyle.font
        color: root.textStyle.color
    }

    Loader {
        id: sliderLoader
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 26
        sourceComponent: root.type === "type_Pan" ? panSlider : normalSlider
    }

    Component {
        id: normalSlider
        TKSlider {
            objectName: "slider"
            padding: 0
            deviceID: TK46ConnectionWatcher.currentDeviceID
            paramID: root.paramID
            enabledInitialValueReset: root.enabledInitialValueReset
            initialValue: root.initialValue
            initialValueExpressionType: root.initialValueExpressionType
        }
    }
    Component {
        id: panSlider
        TKPanSlider {
            objectName: "slider"
            padding: 0
            leftPadding: 0
            rightPadding: 0
            leftText: ""
            rightText: ""
            deviceID: TK46ConnectionWatcher.currentDeviceID
            paramID: root.paramID
            initialValue: root.initialValue
            initialValueExpressionType: root.initialValueExpressionType
        }
    }
}

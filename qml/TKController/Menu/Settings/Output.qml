import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import ruvaka.rqframework
import Common
import TKController
import TKController.Menu

// Where the mix, line 7/8 and streaming outputs take their signal from, and the streaming
// output's delay.
MenuPage {
    id: root

    readonly property alias mixOutGroup: mixOutGroup
    readonly property alias delayTimeRow: delayTime
    readonly property alias delayFrameRow: delayFrame

    topMargin: 90
    // Dragging a switch or the slider must not scroll the page.
    interactive: contentHeight > height && !d.controlPressed

    QtObject {
        id: d
        readonly property bool controlPressed: linkRow.switchControl.pressed || delayRow.switchControl.pressed
                                               || delayTime.slider.pressed
    }

    // A click on the background ends a text entry.
    MouseArea {
        parent: root.contentItem
        width: root.contentWidth
        height: root.contentHeight
        z: -1
        onClicked: {
            forceActiveFocus()
            ControlsServices.textEditCanceled()
        }
    }

    // The page's rows are spaced with the handlers in them.
    RQIndexParamHandler {
        id: mainOut
        visible: true
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: RQParamID.MAINOUT_SELECT
    }
    RQIndexParamHandler {
        id: auxOut
        visible: true
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: RQParamID.AUXOUT_SELECT
    }

    component SelectRow: TableRowCheckButton {
        required property string modelData
        required property int index
        property QtObject handler
        Layout.fillWidth: true
        text: modelData
        checked: handler !== null && handler.current === index
        onClicked: {
            checked = Qt.binding(() => handler !== null && handler.current === index)
            handler.setCurrent(index)
        }
    }

    MenuGroupHeading { text: "MIX OUT"; Layout.topMargin: 0 }
    TableRowSwitch {
        id: linkRow
        objectName: "mixOutLinkRow"
        Layout.fillWidth: true
        text: "Linked to Monitor Out"
        switchControl.deviceID: TK46ConnectionWatcher.currentDeviceID
        switchControl.paramID: RQParamID.MIXOUT_LINK_TO_MONITOR_ONF
    }
    ColumnLayout {
        id: mixOutGroup
        objectName: "selectMixOutGroup"
        Layout.fillWidth: true
        spacing: 2
        visible: !linkRow.switchControl.checked
        MenuGroupHeading { text: "Select Mix Out" }
        Repeater {
            model: ["MIX", "MONITOR 1", "MONITOR 2", "AUX", "STREAMING"]
            SelectRow { handler: mainOut; objectName: "mainOut." + index }
        }
    }

    MenuGroupHeading { text: "LINE 7/8 OUT" }
    Repeater {
        model: ["AUX", "STREAMING"]
        SelectRow { handler: auxOut; objectName: "auxOut." + index }
    }

    MenuGroupHeading { text: "STREAMING OUT" }
    TableRowSwitch {
        id: delayRow
        Layout.fillWidth: true
        text: "DELAY"
        switchControl.deviceID: TK46ConnectionWatcher.currentDeviceID
        switchControl.paramID: RQParamID.OUTPUT_DELAY_ONF
    }
    TableRowSlider {
        id: delayTime
        objectName: "delayTimeRow"
        Layout.fillWidth: true
        textboxLength: 110
        slider.deviceID: TK46ConnectionWatcher.currentDeviceID
        slider.paramID: RQParamID.OUTPUT_DELAY_TIME
    }
    TableRowParamEditField {
        id: delayFrame
        objectName: "delayFrameRow"
        Layout.fillWidth: true
        text: "( FRAME RATE : 30fps )"
        labelText.horizontalAlignment: Text.AlignRight
        textboxLength: 110
        paramEditField.deviceID: TK46ConnectionWatcher.currentDeviceID
        paramEditField.paramID: RQParamID.OUTPUT_DELAY_FRAME
    }
}

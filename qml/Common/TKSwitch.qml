import QtQuick
import QtQuick.Controls.Basic
import Common
import ruvaka.rqframework

// An on/off switch bound to a parameter; `reverse` shows and writes the inverse.
Switch {
    id: root

    property string deviceID: ""
    property int paramID: RQParamID.InvalidID
    property bool reverse: false

    font: TKStyle.current.text.font
    opacity: enabled ? 1 : 0.5
    spacing: 8

    function refresh() {
        if (root.paramID === RQParamID.InvalidID)
            return
        root.checked = (accessor.current(RQParameterAccessor.Index) === 1) !== root.reverse
    }

    // Written only when it differs from the parameter, so a re-read never echoes and never
    // steals the focus.
    onCheckedChanged: {
        if (root.paramID === RQParamID.InvalidID)
            return
        var want = root.checked !== root.reverse ? 1 : 0
        if (accessor.current(RQParameterAccessor.Index) === want)
            return
        root.forceActiveFocus()
        accessor.setCurrent(want, RQParameterAccessor.Index)
    }
    onReverseChanged: refresh()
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

    Keys.onPressed: (event) => { if (event.key === Qt.Key_Space) event.accepted = true }
    Keys.onReleased: (event) => { if (event.key === Qt.Key_Space) event.accepted = true }

    RQParameterAccessor {
        id: accessor
        onCurrentChanged: root.refresh()
    }

    RQSystem {
        onDatabaseRefreshed: (deviceID, options) => {
            if (deviceID === root.deviceID)
                root.refresh()
        }
    }

    indicator: Item {
        implicitWidth: 42
        implicitHeight: 26
        x: root.leftPadding
        y: root.topPadding + (root.availableHeight - height) / 2

        // Exactly 0 or 1 unless held, so a touch cancelled elsewhere never leaves it half way.
        readonly property real knobPosition: root.pressed ? root.visualPosition : (root.checked ? 1 : 0)

        Rectangle {
            width: parent.width
            height: 26 * 0.7
            anchors.verticalCenter: parent.verticalCenter
            radius: height / 2
            color: knob.x + knob.width / 2 > parent.width / 2 ? "#77c033" : "#505050"
            Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutQuart } }
        }
        Rectangle {
            x: knob.x
            y: knob.y + 2
            width: 26
            height: 26
            radius: 13
            color: "#80000000"
        }
        Rectangle {
            id: knob
            objectName: "knob"
            x: parent.knobPosition * (42 - 26)
            width: 26
            height: 26
            radius: 13
            color: root.pressed ? Qt.darker("white", 1.25) : "white"
            Behavior on x { enabled: !root.pressed; NumberAnimation { duration: 200; easing.type: Easing.OutQuart } }
        }
    }

    contentItem: Text {
        leftPadding: root.indicator.width + root.spacing
        text: root.text
        font: root.font
        color: TKStyle.current.text.color
        verticalAlignment: Text.AlignVCenter
    }
}

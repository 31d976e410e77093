import QtQuick
import QtQuick.Controls.Basic
import ruvaka.rqframework

// A rotary knob bound to one parameter. The inner dial keeps a fixed size, because its drag
// sensitivity follows its size; only the drawing follows this item's size.
Item {
    id: root

    property string deviceID: ""
    property int paramID: RQParamID.InvalidID
    property alias stepSize: dial.stepSize
    property alias from: dial.from
    property alias to: dial.to
    property alias inputMode: dial.inputMode
    readonly property alias rawControl: dial
    readonly property bool binary: dial.from === 0 && dial.to === 1 && dial.stepSize === 1

    implicitWidth: 50
    implicitHeight: 50
    clip: true

    function refresh() {
        if (root.paramID === RQParamID.InvalidID)
            return
        dial.to = d.number(accessor.maximum(RQParameterAccessor.Index))
        dial.from = d.number(accessor.minimum(RQParameterAccessor.Index))
        dial.stepSize = 1
        dial.value = d.number(accessor.current(RQParameterAccessor.Index))
    }

    function updateUI() {
        dial.value = d.number(accessor.current(RQParameterAccessor.Index))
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
        function number(v) { return v === undefined || v === null ? 0 : v }
    }

    RQParameterAccessor {
        id: accessor
        onCurrentChanged: root.updateUI()
    }

    RQSystem {
        onDatabaseRefreshed: (deviceID, options) => {
            if (deviceID === root.deviceID)
                root.refresh()
        }
    }

    Dial {
        id: dial
        width: 100
        height: 100
        anchors.centerIn: parent
        snapMode: Dial.SnapAlways
        wheelEnabled: true
        background: null
        handle: null
        onMoved: {
            if (root.paramID !== RQParamID.InvalidID)
                accessor.setCurrent(dial.value)
        }
    }

    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => {
            dial.forceActiveFocus()
            mouse.accepted = false
        }
        // Wheel away from the user raises the value.
        onWheel: (wheel) => {
            var delta = wheel.angleDelta.y
            if (Math.abs(delta) < 0.00001)
                return
            dial.forceActiveFocus()
            var step = dial.stepSize === 0 ? 0.01 : dial.stepSize
            var before = dial.value
            dial.value = delta > 0 ? before + step : before - step
            if (dial.value !== before)
                dial.moved()
        }
    }

    Rectangle {
        readonly property real diameter: Math.min(root.width, root.height) - 2
        anchors.centerIn: parent
        width: diameter
        height: diameter
        radius: width / 2
        color: "#52545b"
        border.width: 1
        border.color: "#f0f0f0"

        Item {
            objectName: "pointer"
            anchors.fill: parent
            // A two-state dial turns only a little, like a lever.
            rotation: root.binary ? 0.3 * dial.angle : dial.angle
            Rectangle {
                width: 1
                height: parent.height * 0.4
                x: (parent.width - width) / 2
                y: parent.height / 2 - parent.height * 0.49
                color: "#f0f0f0"
                antialiasing: true
            }
        }
    }
}

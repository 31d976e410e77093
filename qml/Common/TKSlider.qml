import QtQuick
import QtQuick.Controls.Basic
import ruvaka.rqframework

// The parameter slider. It takes every pointer and key event itself: only the handle can
// be grabbed, a double click (or a control-click) on the handle may reset, and the wheel
// and arrow keys step the parameter through its accessor.
Slider {
    id: root

    property string deviceID: ""
    property int paramID: RQParamID.InvalidID
    property bool enabledInitialValueReset: false
    property var initialValue: null
    property int initialValueExpressionType: RQParameterAccessor.Index
    property bool fineMode: false
    property int expressionType: RQParameterAccessor.Index

    signal increased()
    signal decreased()
    signal initialized()

    implicitWidth: 170
    implicitHeight: 34
    snapMode: Slider.SnapAlways
    stepSize: 1

    function refresh() {
        if (root.paramID === RQParamID.InvalidID)
            return
        // Open the range first so the new value is not clamped by the old parameter's range.
        root.from = -Infinity
        root.to = Infinity
        root.stepSize = 1
        root.value = d.number(accessor.current(root.expressionType))
        root.from = d.number(accessor.minimum(root.expressionType))
        root.to = d.number(accessor.maximum(root.expressionType))
        root.snapMode = Slider.SnapAlways
    }

    function increment() {
        if (root.paramID === RQParamID.InvalidID)
            root.increased()
        else
            accessor.incDec(1, root.fineMode)
    }

    function decrement() {
        if (root.paramID === RQParamID.InvalidID)
            root.decreased()
        else
            accessor.incDec(-1, root.fineMode)
    }

    function setInitial() {
        root.forceActiveFocus()
        if (root.paramID === RQParamID.InvalidID) {
            if (root.initialValue !== null && root.initialValue !== undefined)
                root.value = root.initialValue
            root.initialized()
            return
        }
        var v = root.initialValue
        if (v === null || v === undefined)
            v = accessor.initial(root.initialValueExpressionType)
        if (v !== undefined)
            accessor.setCurrent(v, root.initialValueExpressionType)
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
    onExpressionTypeChanged: refresh()
    Component.onCompleted: {
        accessor.deviceID = deviceID
        accessor.paramID = paramID
        refresh()
    }

    // Only a value that differs from the parameter is written: touching the wheel must not
    // pull a finely set value onto the coarse grid.
    onMoved: {
        if (root.paramID === RQParamID.InvalidID)
            return
        var now = accessor.current(root.expressionType)
        if (now === undefined || now !== root.value)
            accessor.setCurrent(root.value, root.expressionType, root.fineMode)
    }

    QtObject {
        id: d
        property bool held: false
        property real pressTime: -1e9
        property real grabOffset: 0
        property real wheelSum: 0
        function number(v) { return v === undefined || v === null ? 0 : v }
    }

    RQParameterAccessor {
        id: accessor
        onCurrentChanged: root.value = d.number(accessor.current(root.expressionType))
    }

    RQSystem {
        onDatabaseRefreshed: (deviceID, options) => {
            if (deviceID === root.deviceID)
                root.refresh()
        }
    }

    Keys.onPressed: (event) => {
        event.accepted = true
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Right) {
            root.pressed = true
            root.increment()
        } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Left) {
            root.pressed = true
            root.decrement()
        }
    }
    Keys.onReleased: (event) => {
        event.accepted = true
        if (!event.isAutoRepeat && [Qt.Key_Up, Qt.Key_Right, Qt.Key_Down, Qt.Key_Left].indexOf(event.key) >= 0)
            root.pressed = d.held
    }

    MouseArea {
        id: input
        anchors.fill: parent
        z: 10

        function letGo() {
            d.held = false
            root.pressed = false
        }

        onPressed: (mouse) => {
            root.forceActiveFocus()
            var h = root.handle
            if (mouse.x < h.x - 8 || mouse.x > h.x + h.width + 8 || mouse.y < h.y - 8 || mouse.y > h.y + h.height + 8)
                return
            if (root.enabledInitialValueReset && (mouse.modifiers & Qt.ControlModifier)) {
                root.setInitial()
                return
            }
            if (d.held)
                return
            var now = Date.now()
            if (root.enabledInitialValueReset && now - d.pressTime < 250) {
                d.pressTime = -1e9
                root.setInitial()
                return
            }
            d.pressTime = now
            d.grabOffset = mouse.x - h.x
            d.held = true
            root.pressed = true
        }
        onPositionChanged: (mouse) => {
            if (!d.held)
                return
            var span = root.availableWidth - root.handle.width
            var p = span > 0 ? (mouse.x - root.leftPadding - d.grabOffset) / span : 0
            root.value = root.valueAt(Math.max(0, Math.min(1, p)))
            root.moved()
        }
        onReleased: letGo()
        onCanceled: letGo()

        // Wheel away from the user steps up.
        onWheel: (wheel) => {
            d.wheelSum -= wheel.angleDelta.y
            if (d.wheelSum < -15) {
                root.forceActiveFocus()
                root.increment()
                d.wheelSum = 0
            } else if (d.wheelSum > 15) {
                root.forceActiveFocus()
                root.decrement()
                d.wheelSum = 0
            }
            if (root.paramID !== RQParamID.InvalidID)
                root.value = d.number(accessor.current(root.expressionType))
            root.moved()
        }
    }

    background: Item {
        x: root.leftPadding
        y: root.topPadding + (root.availableHeight - height) / 2
        width: root.availableWidth
        height: 4
        Rectangle {
            anchors.fill: parent
            radius: 2
            color: "#3c3f43"
        }
        Rectangle {
            visible: !root.centerFill
            width: root.handle.x - root.leftPadding + root.handle.width / 2
            height: parent.height
            radius: 2
            color: root.enabled ? "#cfcfcf" : "#666666"
        }
    }

    // Set by the pan slider, which fills from the centre instead.
    property bool centerFill: false

    handle: Item {
        x: root.leftPadding + root.visualPosition * (root.availableWidth - width)
        y: root.topPadding + (root.availableHeight - height) / 2
        width: 24
        height: 24
        visible: root.enabled

        // A soft shadow below the handle, drawn as fading rings.
        Repeater {
            model: 3
            Rectangle {
                x: -index - 1
                y: 2 - index - 1
                width: 24 + 2 * (index + 1)
                height: width
                radius: width / 2
                color: Qt.rgba(0, 0, 0, 0.22 - index * 0.06)
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "#25282a"
            border.width: 4
            border.color: root.enabled ? "#ffffff" : "#666666"
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "#40000000"
            visible: root.pressed
        }
    }
}

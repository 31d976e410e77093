import QtQuick

// A TKPanSlider with a value balloon shown while it is held and for a moment after each move.
TKPanSlider {
    id: root

    readonly property TKSliderToolTip toolTip: tip

    onMoved: hideDelay.restart()

    Timer {
        id: hideDelay
        interval: 500
    }

    TKSliderToolTip {
        id: tip
        parent: root.handle
        deviceID: root.deviceID
        paramID: root.paramID
        shown: root.pressed || hideDelay.running
    }
}

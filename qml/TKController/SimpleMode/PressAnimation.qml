import QtQuick

// The press feel of the simple-mode buttons: a quick swell while pressed, an elastic settle
// once released or cancelled.
QtObject {
    id: root

    property Item target: null
    property bool pressed: false

    onPressedChanged: {
        if (pressed) {
            settle.stop()
            swell.restart()
        } else {
            swell.stop()
            settle.restart()
        }
    }

    property NumberAnimation swell: NumberAnimation {
        target: root.target
        property: "scale"
        to: 1.1
        duration: 200
        easing.type: Easing.OutBack
    }
    property NumberAnimation settle: NumberAnimation {
        target: root.target
        property: "scale"
        to: 1
        duration: 1000
        easing.type: Easing.OutElastic
    }
}

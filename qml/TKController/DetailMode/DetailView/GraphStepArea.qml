import QtQuick
import TKController.DetailMode

// Laid over a draggable graph: a press gives the graph focus and goes on to its handles, and
// the wheel steps the graph's selected handle.
MouseArea {
    id: root

    // The graph whose handles are stepped; it takes the focus.
    property Item graph: null

    // +1 or -1 for the graph's selected handle.
    signal step(int count)

    property real wheelSum: 0

    acceptedButtons: Qt.LeftButton

    onPressed: (mouse) => {
        if (root.graph)
            root.graph.forceActiveFocus()
        mouse.accepted = false
    }
    onWheel: (wheel) => {
        var r = DetailLogic.wheelStep(root.wheelSum, wheel.angleDelta.y, Qt.platform.os)
        root.wheelSum = r.sum
        if (r.step !== 0)
            root.step(r.step)
    }
}

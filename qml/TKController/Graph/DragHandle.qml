import QtQuick

// A graph handle that can be dragged: reports where its centre would be, in `area`'s
// coordinates, and moves the drag feedback outline with the pointer. It does not move
// itself: the graph places it from the value the drag wrote.
GraphHandle {
    id: root

    property Item area: parent
    property Item feedback: null
    property string name
    property real grabDx: 0
    property real grabDy: 0

    signal dragStarted(string name)
    signal dragMoved(string name, real x, real y)

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: (mouse) => {
            var p = mapToItem(root.area, mouse.x, mouse.y)
            root.grabDx = root.x - p.x
            root.grabDy = root.y - p.y
            root.grabbed = true
            if (root.feedback) {
                root.feedback.width = root.width
                root.feedback.height = root.height
                root.feedback.x = root.x - root.width / 2
                root.feedback.y = root.y - root.height / 2
                root.feedback.visible = true
            }
            root.dragStarted(root.name)
        }
        onPositionChanged: (mouse) => {
            if (!root.grabbed)
                return
            var p = mapToItem(root.area, mouse.x, mouse.y)
            if (root.feedback) {
                root.feedback.x = p.x + root.grabDx - root.width / 2
                root.feedback.y = p.y + root.grabDy - root.height / 2
            }
            root.dragMoved(root.name, p.x + root.grabDx, p.y + root.grabDy)
        }
        onReleased: root.release()
        onCanceled: root.release()
    }

    function release() {
        grabbed = false
        if (feedback)
            feedback.visible = false
    }
}

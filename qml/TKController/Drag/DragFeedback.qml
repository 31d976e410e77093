import QtQuick

// An outline over `target` that the pointer can drag away; when the drag ends it returns
// onto its target.
Item {
    id: root

    property Item target: null
    property real offsetX: 0
    property real offsetY: 0
    property real dragMargin: 0
    readonly property bool dragActive: dragArea.drag.active

    visible: target ? target.visible : false
    enabled: target ? target.enabled : false

    function follow() {
        x = Qt.binding(function () { return root.target ? root.target.x + root.offsetX : 0 })
        y = Qt.binding(function () { return root.target ? root.target.y + root.offsetY : 0 })
        width = Qt.binding(function () { return root.target ? root.target.width : 0 })
        height = Qt.binding(function () { return root.target ? root.target.height : 0 })
    }

    Component.onCompleted: follow()
    onDragActiveChanged: {
        if (dragActive) {
            // Let go of the target so the outline moves with the pointer.
            x = x; y = y; width = width; height = height
        } else {
            follow()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: "#ffffff"
        radius: 4
    }
    MouseArea {
        id: dragArea
        anchors.fill: parent
        anchors.margins: -root.dragMargin
        drag.target: root
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T

// A debug panel floating over the window: dragged by its header, folded by a tap on it. It
// shows while the item that declares it is visible.
Item {
    id: root

    property alias title: panel.title
    property alias collapsed: panel.collapsed
    property alias body: panel.body
    property real initialX: 0
    property real initialY: 0
    readonly property alias popup: popup
    readonly property alias panel: panel

    // Where the panel is now, in the coordinates of the popup's parent.
    readonly property real panelX: popup.x
    readonly property real panelY: popup.y

    // The window's overlay layer, asked of this item: asking the popup would depend on its own parent.
    readonly property Item overlayLayer: T.Overlay.overlay

    T.Popup {
        id: popup
        parent: root.overlayLayer ? root.overlayLayer : root.parent
        x: root.initialX
        y: root.initialY
        width: root.width
        height: panel.implicitHeight
        padding: 0
        modal: false
        dim: false
        closePolicy: T.Popup.NoAutoClose
        visible: root.visible
        background: null

        contentItem: Item {
            CollapsiblePanel {
                id: panel
                width: parent.width
                borderColor: "#646464"
                background: Rectangle {
                    color: "#c8000000"
                    radius: 5
                    border.width: 1
                    border.color: panel.borderColor
                }
            }

            // Over the header: a move of more than 16 px drags the panel, anything less is a tap.
            MultiPointTouchArea {
                id: dragArea
                objectName: "panelDragArea"
                x: panel.leftPadding
                y: panel.topPadding
                width: panel.header.width
                height: panel.header.height
                mouseEnabled: true
                maximumTouchPoints: 1
                property point startPos
                property point startScene
                property bool dragging: false

                touchPoints: TouchPoint { id: point }

                onPressed: {
                    startPos = Qt.point(popup.x, popup.y)
                    startScene = Qt.point(point.sceneX, point.sceneY)
                    dragging = false
                }
                onUpdated: {
                    var dx = point.sceneX - startScene.x
                    var dy = point.sceneY - startScene.y
                    if (!dragging && (Math.abs(dx) > 16 || Math.abs(dy) > 16))
                        dragging = true
                    if (dragging) {
                        popup.x = startPos.x + dx
                        popup.y = startPos.y + dy
                    }
                }
                onReleased: {
                    if (!dragging)
                        panel.collapsed = !panel.collapsed
                    dragging = false
                }
            }
        }
    }
}

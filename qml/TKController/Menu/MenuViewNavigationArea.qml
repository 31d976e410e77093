import QtQuick

// The strip along the window's left edge from which the menu is dragged open; it also holds
// the menu itself.
Item {
    id: root

    readonly property alias menuView: menuView
    readonly property alias strip: strip

    function openMenuView() {
        menuView.openContentAreaWithPopup()
    }

    width: 10

    MouseArea {
        id: strip
        objectName: "menuStrip"
        anchors.fill: parent
        property bool dragging: false

        onPressed: (mouse) => {
            dragging = menuView.beginDrag()
            if (!dragging)
                mouse.accepted = false
        }
        onPositionChanged: (mouse) => {
            if (dragging && menuView.state === "toShow") {
                var p = mapToItem(null, mouse.x, mouse.y)
                menuView.contentAreaX = Math.min(p.x - menuView.contentAreaWidth, 0)
            }
        }
        onReleased: (mouse) => release(mouse)
        onCanceled: release(null)

        function release(mouse) {
            if (!dragging)
                return
            dragging = false
            if (menuView.state !== "toShow")
                return
            var x = mouse ? mapToItem(null, mouse.x, mouse.y).x : 0
            if (x < menuView.contentAreaWidth / 4)
                menuView.closeContenAreaWithPopup()
            else
                menuView.openContentArea()
        }
    }

    MenuView {
        id: menuView
        objectName: "menuView"
    }
}

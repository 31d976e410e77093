import QtQuick
import TKController
import TKController.Drag
import "GraphLogic.js" as Logic

// The ducker's envelope: the level drops by the range while the key sounds, with its attack
// and decay slopes. All values normalised 0..1.
FocusScope {
    id: root

    property real range: 0
    property real attack: 0
    property real decay: 0
    property color fillColor: TKControllerStyle.current.colors.ducker.fill.active
    property color strokeColor: TKControllerStyle.current.colors.ducker.stroke.active
    property QtObject handleStyle: TKControllerStyle.current.graphHandle

    readonly property string selectedHandle: d.selected
    readonly property var geometry: Logic.duckerGeometry(range, attack, decay, plot.width, plot.height)

    signal rangeDragged(var value)
    signal attackDragged(var value)
    signal decayDragged(var value)

    onGeometryChanged: curve.requestPaint()
    onFillColorChanged: curve.requestPaint()
    onStrokeColorChanged: curve.requestPaint()

    QtObject {
        id: d
        property string selected: "range"
    }

    Item {
        id: plot
        anchors.fill: parent
        anchors.topMargin: 10
        anchors.leftMargin: 50
        anchors.rightMargin: 50
        anchors.bottomMargin: 30

        GridGraph {
            anchors.fill: parent
            paddingLeft: 40
            xticks: ["", "", "", "", "", "", ""]
            yticks: ["", "", "", "", "", "", ""]
        }

        Canvas {
            id: curve
            objectName: "duckerCurve"
            anchors.fill: parent
            onAvailableChanged: requestPaint()
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                var g = root.geometry
                ctx.lineWidth = 2
                ctx.lineJoin = "round"
                ctx.strokeStyle = root.strokeColor
                ctx.beginPath()
                ctx.moveTo(0, g.rangeYMin)
                ctx.lineTo(width / 12, g.rangeYMin)
                ctx.lineTo(g.attackX, g.rangeY)
                ctx.lineTo(width / 2, g.rangeY)
                ctx.lineTo(g.decayX, g.rangeYMin)
                ctx.lineTo(width, g.rangeYMin)
                ctx.stroke()
                ctx.lineTo(width, height)
                ctx.lineTo(0, height)
                ctx.closePath()
                ctx.fillStyle = root.fillColor
                ctx.fill()
            }
        }

        DragFeedback { id: outline; enabled: false; visible: false }

        DragHandle {
            objectName: "handleR"
            name: "range"
            text: "R"
            area: plot
            feedback: outline
            handleStyle: root.handleStyle
            highlighted: d.selected === "range"
            x: (root.geometry.attackX + plot.width / 2) / 2
            y: root.geometry.rangeY
            onDragStarted: { root.forceActiveFocus(); d.selected = "range" }
            onDragMoved: (name, x, y) => root.rangeDragged({ current: Logic.duckerRangeFromY(y, plot.height) })
        }
        DragHandle {
            objectName: "handleA"
            name: "attack"
            text: "A"
            area: plot
            feedback: outline
            handleStyle: root.handleStyle
            highlighted: d.selected === "attack"
            x: root.geometry.attackX
            y: root.geometry.rangeY
            onDragStarted: { root.forceActiveFocus(); d.selected = "attack" }
            onDragMoved: (name, x, y) => root.attackDragged({ current: Logic.duckerAttackFromX(x, plot.width) })
        }
        DragHandle {
            objectName: "handleD"
            name: "decay"
            text: "D"
            area: plot
            feedback: outline
            handleStyle: root.handleStyle
            highlighted: d.selected === "decay"
            x: root.geometry.decayX
            y: root.geometry.rangeYMin
            onDragStarted: { root.forceActiveFocus(); d.selected = "decay" }
            onDragMoved: (name, x, y) => root.decayDragged({ current: Logic.duckerDecayFromX(x, plot.width) })
        }
    }
}

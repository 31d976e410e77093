import QtQuick
import TKController
import TKController.Drag
import "GraphLogic.js" as Logic

// The three-band maximiser: one block per band, as wide as its crossovers allow and as high
// as its gain. All values normalised 0..1; the crossovers keep to their own ranges, so they
// never cross.
FocusScope {
    id: root

    property real lowGain: 0.8
    property real midGain: 0.5
    property real highGain: 0.2
    property real lmXover: 0.5
    property real mhXover: 0.5
    property color lowBandColor: "#c6bb1f"
    property color midBandColor: "#03cbcc"
    property color highBandColor: "#cb04cc"
    property alias graphBorder: border

    readonly property string selectedHandle: d.selected
    readonly property Item dragOutline: outline
    readonly property real lmX: Logic.scaled(lmXover, Logic.lmXoverRange, plot.width)
    readonly property real mhX: Logic.scaled(mhXover, Logic.mhXoverRange, plot.width)

    signal lowGainDragged(var value)
    signal midGainDragged(var value)
    signal highGainDragged(var value)
    signal lmXoverDragged(var value)
    signal mhXoverDragged(var value)

    function gainHeight(g) { return Logic.scaled(g, Logic.gainRange, plot.height) }
    function fill(c) { return Qt.rgba(c.r, c.g, c.b, 0.25) }

    QtObject {
        id: d
        property string selected: "lowGain"
        function gainFromY(y) { return Logic.clamp01(1 - Logic.normalised(y, Logic.gainRange, plot.height)) }
    }

    Item {
        id: plot
        anchors.fill: parent
        anchors.margins: 25

        GridGraph {
            anchors.fill: parent
            paddingLeft: 0
            paddingBottom: 0
            paddingTop: 0
            paddingRight: 0
            xticks: ["", ""]
            yticks: ["", ""]
        }

        component Block: Rectangle {
            property color bandColor
            anchors.bottom: parent.bottom
            color: root.fill(bandColor)
            border.width: 2
            border.color: bandColor
        }
        Block {
            objectName: "lowBlock"
            x: 0
            width: root.lmX
            height: root.gainHeight(root.lowGain)
            bandColor: root.lowBandColor
        }
        Block {
            objectName: "midBlock"
            x: root.lmX
            width: root.mhX - root.lmX
            height: root.gainHeight(root.midGain)
            bandColor: root.midBandColor
        }
        Block {
            objectName: "highBlock"
            x: root.mhX
            width: plot.width - root.mhX
            height: root.gainHeight(root.highGain)
            bandColor: root.highBandColor
        }

        DragFeedback { id: outline; enabled: false; visible: false }

        component BandHandle: DragHandle {
            area: plot
            feedback: root.dragOutline
            radius: 15
            font.pixelSize: 12
            visible: root.enabled
            highlighted: d.selected === name
            onDragStarted: (name) => { root.forceActiveFocus(); d.selected = name }
        }
        BandHandle {
            objectName: "handleLM"
            name: "lmXover"; text: "L-M"
            x: root.lmX; y: plot.height
            onDragMoved: (name, x, y) => root.lmXoverDragged(
                { current: Logic.clamp01(Logic.normalised(x, Logic.lmXoverRange, plot.width)) })
        }
        BandHandle {
            objectName: "handleMH"
            name: "mhXover"; text: "M-H"
            x: root.mhX; y: plot.height
            onDragMoved: (name, x, y) => root.mhXoverDragged(
                { current: Logic.clamp01(Logic.normalised(x, Logic.mhXoverRange, plot.width)) })
        }
        BandHandle {
            objectName: "handleL"
            name: "lowGain"; text: "L"
            x: root.lmX / 2; y: plot.height - root.gainHeight(root.lowGain)
            onDragMoved: (name, x, y) => root.lowGainDragged({ current: d.gainFromY(y) })
        }
        BandHandle {
            objectName: "handleM"
            name: "midGain"; text: "M"
            x: (root.lmX + root.mhX) / 2; y: plot.height - root.gainHeight(root.midGain)
            onDragMoved: (name, x, y) => root.midGainDragged({ current: d.gainFromY(y) })
        }
        BandHandle {
            objectName: "handleH"
            name: "highGain"; text: "H"
            x: (root.mhX + plot.width) / 2; y: plot.height - root.gainHeight(root.highGain)
            onDragMoved: (name, x, y) => root.highGainDragged({ current: d.gainFromY(y) })
        }
    }

    Rectangle {
        id: border
        anchors.fill: plot
        color: "transparent"
        border.width: 1
        border.color: "#444444"
    }
}

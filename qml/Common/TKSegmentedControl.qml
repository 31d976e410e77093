import QtQuick
import QtQuick.Controls.Basic
import Common
import ruvaka.rqframework

// A row of segments choosing one of a fixed list, optionally bound to a parameter's index.
Control {
    id: root

    property var model: []
    property Component delegate: defaultSegment
    property int layoutDirection: Qt.LeftToRight
    property int currentIndex: 0
    property string deviceID: ""
    property int paramID: RQParamID.InvalidID
    // Side of a segment's icon; 0 keeps it as high as the text.
    property real iconSize: 0

    signal activated(int index)

    implicitWidth: 200
    implicitHeight: 32
    padding: 1
    font: TKStyle.current.text.font

    function refresh() {
        if (root.paramID === RQParamID.InvalidID)
            return
        var v = accessor.current(RQParameterAccessor.Index)
        root.currentIndex = v === undefined || v === null ? 0 : v
    }

    function choose(index) {
        root.currentIndex = index
        if (root.paramID !== RQParamID.InvalidID)
            accessor.setCurrent(index, RQParameterAccessor.Index)
        root.activated(index)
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
    Component.onCompleted: {
        accessor.deviceID = deviceID
        accessor.paramID = paramID
        refresh()
    }

    RQParameterAccessor {
        id: accessor
        onCurrentChanged: root.refresh()
    }

    RQSystem {
        onDatabaseRefreshed: (deviceID, options) => {
            if (deviceID === root.deviceID)
                root.refresh()
        }
    }

    background: Rectangle {
        color: "transparent"
        radius: 4
        border.width: 1
        border.color: "white"
    }

    Component {
        id: defaultSegment
        AbstractButton {
            id: segment
            required property int index
            required property var modelData
            readonly property bool selected: index === root.currentIndex
            readonly property string label: typeof modelData === "string" ? modelData : (modelData.text || "")
            readonly property string iconUrl: typeof modelData === "string" ? "" : (modelData.iconSource || "")

            width: segments.segmentWidth
            height: segments.height
            font: root.font

            onClicked: {
                root.choose(index)
                segment.forceActiveFocus()
            }

            background: Rectangle {
                color: segment.selected ? "white" : "transparent"
                radius: 3
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: "#40000000"
                    visible: segment.down
                }
                // The separator sits on the edge facing the previous segment.
                Rectangle {
                    visible: segment.index > 0
                    width: 1
                    height: parent.height
                    x: root.layoutDirection === Qt.LeftToRight ? 0 : parent.width - 1
                    color: "white"
                }
            }
            contentItem: Item {
                Row {
                    spacing: 4
                    anchors.centerIn: parent
                    Image {
                        visible: segment.iconUrl !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        height: root.iconSize > 0 ? root.iconSize : labelText.implicitHeight
                        width: height
                        sourceSize: Qt.size(width * 2, height * 2)
                        source: segment.iconUrl === "" ? "" : TKIcon.tinted(segment.iconUrl, segment.selected ? "black" : "white")
                    }
                    Text {
                        id: labelText
                        visible: segment.label !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        text: segment.label
                        font: segment.font
                        color: segment.selected ? "black" : "white"
                    }
                }
            }
        }
    }

    contentItem: Row {
        id: segments
        readonly property int count: root.model ? (root.model.length !== undefined ? root.model.length : root.model.count) : 0
        readonly property real segmentWidth: count > 0 ? width / count : 0
        layoutDirection: root.layoutDirection
        Repeater {
            model: root.model
            delegate: root.delegate
        }
    }
}

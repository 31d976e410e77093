import QtQuick
import QtQuick.Controls.Basic
import Common
import TKController
import ruvaka.rqframework

// A drop-down list, optionally bound to a parameter's index. The keyboard never changes the
// selection.
ComboBox {
    id: root

    property string deviceID: ""
    property int paramID: RQParamID.InvalidID
    property TKControllerBaseStyle.DropdownListStyle defaultStyle: TKControllerStyle.current.dropdownList
    property color backgroundColor: "#303030"

    implicitWidth: 130
    implicitHeight: 30
    enabled: count > 0
    opacity: enabled ? 1 : 0.5
    font: defaultStyle.text.font

    function refresh() {
        if (root.paramID === RQParamID.InvalidID)
            return
        var c = accessor.current(RQParameterAccessor.Index)
        // An index beyond the list keeps the selection.
        if (c !== undefined && c !== null && c < root.count)
            root.currentIndex = c
    }

    onCurrentIndexChanged: {
        if (d.modelChanging || root.paramID === RQParamID.InvalidID || root.currentIndex < 0)
            return
        if (accessor.current(RQParameterAccessor.Index) !== root.currentIndex)
            accessor.setCurrent(root.currentIndex, RQParameterAccessor.Index)
    }
    // A new model resets the selection to the first entry before it announces itself; that
    // reset is not the user's choice, so it is not written, and the parameter's index is read
    // back once the model is in place.
    onDelegateModelChanged: d.modelChanging = true
    onModelChanged: {
        d.modelChanging = false
        refresh()
    }
    onCountChanged: refresh()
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

    Keys.onPressed: (event) => { event.accepted = true }
    Keys.onReleased: (event) => { event.accepted = true }

    QtObject {
        id: d
        property bool modelChanging: false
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
        radius: 6
        color: root.backgroundColor
        border.width: 1
        border.color: "#c0c0c0"
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#40000000"
            visible: root.pressed
        }
    }

    indicator: Canvas {
        x: root.width - width - 10
        y: (root.height - height) / 2
        width: 12
        height: 8
        onPaint: {
            var c = getContext("2d")
            c.reset()
            c.fillStyle = "#c0c0c0"
            c.beginPath()
            c.moveTo(0, 0)
            c.lineTo(width, 0)
            c.lineTo(width / 2, height)
            c.closePath()
            c.fill()
        }
    }

    contentItem: Text {
        leftPadding: 8
        rightPadding: 26
        text: root.displayText
        font: root.font
        color: root.defaultStyle.text.color
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    delegate: ItemDelegate {
        id: row
        required property int index
        required property var modelData
        width: ListView.view ? ListView.view.width : root.width
        height: root.height * 1.5
        highlighted: root.highlightedIndex === index
        contentItem: Text {
            text: typeof row.modelData === "string" ? row.modelData : (row.modelData[root.textRole] || "")
            font: root.font
            color: root.defaultStyle.text.color
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: row.index === root.currentIndex ? "#484848" : (row.highlighted ? "#7c484848" : "transparent")
            Rectangle {
                anchors.fill: parent
                color: "#33000000"
                visible: row.down
            }
        }
    }

    popup: Popup {
        y: root.height + 1
        width: root.width
        height: Math.min(contentItem.implicitHeight, 400)
        padding: 0

        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 } }

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: root.popup.visible ? root.delegateModel : null
            currentIndex: root.highlightedIndex
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn; visible: parent.contentHeight > parent.height }
        }

        background: Item {
            Repeater {
                model: 4
                Rectangle {
                    x: -index - 1
                    y: -index - 1 + 2
                    width: parent.width + 2 * (index + 1)
                    height: parent.height + 2 * (index + 1)
                    radius: 6 + index + 1
                    color: Qt.rgba(0, 0, 0, 0.12 - index * 0.025)
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 6
                color: "#60656b"
            }
        }
    }
}

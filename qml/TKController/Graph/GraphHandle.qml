import QtQuick
import QtQuick.Templates as T
import TKController

// The round, lettered handle of a graph. (x, y) is its centre.
T.AbstractButton {
    id: root

    property real radius: 12
    property bool highlighted: false
    property bool grabbed: false
    property QtObject handleStyle: TKControllerStyle.current.graphHandle

    readonly property var textStyle: highlighted ? handleStyle.text.focus : handleStyle.text.normal

    font.pixelSize: 15
    font.bold: true
    width: radius * 2 * 1.7
    height: width
    transform: Translate { x: -root.width / 2; y: -root.height / 2 }
    focusPolicy: Qt.NoFocus

    // One ring of the soft shadow under the disc; ring 0 is the innermost.
    component Shadow: Rectangle {
        property int ring
        anchors.centerIn: parent
        width: root.radius * 2 + (ring + 1) * 3
        height: width
        radius: width / 2
        // Its strength is in its colour: an opacity would give each ring a node of its own.
        color: root.grabbed ? Qt.rgba(1, 1, 1, 0.18 - ring * 0.05) : Qt.rgba(0, 0, 0, 0.28 - ring * 0.08)
    }

    contentItem: Text {
        text: root.text
        color: root.textStyle.color
        font.family: root.textStyle.font.family
        font.pixelSize: root.font.pixelSize
        font.bold: root.font.bold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Item {
        // A soft shadow under the disc; white while the handle is held.
        Shadow { ring: 0 }
        Shadow { ring: 1 }
        Shadow { ring: 2 }
        Rectangle {
            anchors.centerIn: parent
            width: root.radius * 2
            height: width
            radius: root.radius
            color: root.highlighted ? root.handleStyle.background.focus : root.handleStyle.background.normal
        }
    }
}

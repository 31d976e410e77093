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

    width: radius * 2 * 1.7
    height: width
    transform: Translate { x: -root.width / 2; y: -root.height / 2 }
    focusPolicy: Qt.NoFocus

    contentItem: Text {
        text: root.text
        color: root.textStyle.color
        font.family: root.textStyle.font.family
        font.pixelSize: 15
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Item {
        // A soft shadow under the disc; white while the handle is held.
        Repeater {
            model: 3
            Rectangle {
                required property int index
                anchors.centerIn: parent
                width: root.radius * 2 + (index + 1) * 3
                height: width
                radius: width / 2
                color: root.grabbed ? "#ffffff" : "#000000"
                opacity: root.grabbed ? 0.18 - index * 0.05 : 0.28 - index * 0.08
            }
        }
        Rectangle {
            anchors.centerIn: parent
            width: root.radius * 2
            height: width
            radius: root.radius
            color: root.highlighted ? root.handleStyle.background.focus : root.handleStyle.background.normal
        }
    }
}

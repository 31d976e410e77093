import QtQuick
import Common
import TKController

// One condition the user is to fulfil: a circle that fills with a tick once it holds, and its
// text struck through.
Item {
    id: root

    property bool checked: false
    property alias text: label.text
    readonly property alias label: label

    implicitWidth: 20 + 10 + label.implicitWidth
    implicitHeight: Math.max(20, label.implicitHeight)

    Rectangle {
        id: circle
        objectName: "checkCircle"
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        radius: 10
        color: root.checked ? TKControllerStyle.current.colors.soundCheckAccent : "transparent"
        border.width: root.checked ? 0 : 1
        border.color: "white"
        CheckMark {
            anchors.fill: parent
            anchors.margins: 4
            lineWidth: 2
            color: "white"
            visible: root.checked
        }
    }

    DescriptionText {
        id: label
        anchors.left: circle.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        opacity: root.checked ? 0.7 : 1
        Rectangle {
            id: strike
            objectName: "strike"
            y: Math.round(parent.height / 2)
            height: 1
            color: label.color
            width: root.checked ? Math.min(label.contentWidth, label.width) : 0
            Behavior on width { NumberAnimation { duration: 200 } }
        }
    }

    onCheckedChanged: {
        if (checked)
            pop.restart()
    }
    NumberAnimation {
        id: pop
        target: circle
        property: "scale"
        from: 0.8
        to: 1
        duration: 200
    }
}

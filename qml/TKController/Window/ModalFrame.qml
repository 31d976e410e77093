import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls as QQC
import TKController

// The frame of the question windows: centred on the window, dims what lies behind, drops
// onto the screen when opened. Closes only when its owner says so.
Popup {
    id: root

    property var modalStyle: TKControllerStyle.current.modal
    property color backgroundColor: "#3f3f3f"

    parent: QQC.Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: 20

    QQC.Overlay.modal: Rectangle { color: "#80000000" }

    background: Item {
        // A soft edge made of stacked translucent frames, drawn by every backend.
        Repeater {
            model: 4
            Rectangle {
                anchors.fill: parent
                anchors.margins: -(index + 1) * 2
                anchors.topMargin: -(index + 1) * 2 + 2
                radius: 8 + (index + 1) * 2
                color: "transparent"
                border.width: 2
                border.color: Qt.rgba(0, 0, 0, 0.22 - index * 0.05)
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: root.backgroundColor
        }
    }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
            NumberAnimation { property: "scale"; from: 1.2; to: 1; duration: 300; easing.type: Easing.OutQuart }
        }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }
}

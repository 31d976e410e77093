import QtQuick
import QtQuick.Controls.Basic
import TKController

// The pill that opens the sound-check wizard; it swells while pressed and springs back.
Button {
    id: root

    focusPolicy: Qt.NoFocus
    leftPadding: 24
    rightPadding: 24
    topPadding: 8
    bottomPadding: 8
    text: qsTr("Sound Check")
    opacity: enabled ? 1 : 0.35
    scale: 1

    states: State {
        name: "pressed"
        when: root.down
        PropertyChanges { target: root; scale: 1.1 }
        PropertyChanges { target: pill; color: "#e7736e" }
    }
    transitions: [
        Transition {
            to: "pressed"
            NumberAnimation { property: "scale"; duration: 200; easing.type: Easing.OutBack }
            ColorAnimation { duration: 200 }
        },
        Transition {
            from: "pressed"
            NumberAnimation { property: "scale"; duration: 1000; easing.type: Easing.OutElastic }
            ColorAnimation { duration: 1000 }
        }
    ]

    contentItem: Text {
        text: root.text
        color: "#ffffff"
        font: TKControllerStyle.current.menu.tableText.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        id: pill
        radius: height / 2
        color: "#4D4D4D"
    }
}

import QtQuick
import QtQuick.Controls.Basic
import TKController

// The wizard's outlined, fully rounded button.
Button {
    id: root

    focusPolicy: Qt.NoFocus
    topPadding: 8
    bottomPadding: 8
    leftPadding: 24
    rightPadding: 24
    opacity: enabled ? (down ? 0.6 : 1) : 0.3

    contentItem: Text {
        text: root.text
        font: TKControllerStyle.current.soundCheck.headingText.font
        color: TKControllerStyle.current.soundCheck.headingText.color
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: "white"
    }
}

import QtQuick
import QtQuick.Controls.Basic
import TKController

// The wizard's step button at the bottom of each page.
Button {
    id: root

    readonly property var textStyle: TKControllerStyle.current.soundCheck.nextButton.text

    implicitHeight: 40
    focusPolicy: Qt.NoFocus
    padding: 0
    text: qsTr("NEXT")
    opacity: enabled && !down ? 1 : 0.3

    contentItem: Text {
        text: root.text
        font: root.textStyle.font
        color: root.textStyle.color
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Item {}
}

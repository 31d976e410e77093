import QtQuick
import TKController

// A cell's question, centred on `centerY`.
Text {
    property real centerY: 0
    readonly property var headingStyle: TKControllerStyle.current.simpleMode.headingText

    anchors.horizontalCenter: parent.horizontalCenter
    y: centerY - height / 2
    font: headingStyle.font
    color: headingStyle.color
    horizontalAlignment: Text.AlignHCenter
}

import QtQuick

// A slider for pan and other two-sided parameters: filled from the centre, L and R at the
// ends, and reset to the initial value on a double click.
TKSlider {
    id: root

    property string leftText: "L"
    property string rightText: "R"

    enabledInitialValueReset: true
    centerFill: true
    leftPadding: 18
    rightPadding: 18

    TKText {
        x: root.leftPadding - width - 4
        width: 12
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: root.leftText
        state: "" + TKText.PanSliderTitle
    }
    TKText {
        x: root.width - root.rightPadding + 4
        width: 12
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: root.rightText
        state: "" + TKText.PanSliderTitle
    }

    Item {
        id: track
        x: root.leftPadding
        y: root.topPadding + (root.availableHeight - height) / 2
        width: root.availableWidth
        height: 4
        z: 0.5
        Rectangle {
            objectName: "panFill"
            x: root.visualPosition <= 0.5 ? (root.visualPosition * track.width) : track.width / 2
            width: Math.abs(root.visualPosition - 0.5) * track.width
            height: parent.height
            color: root.enabled ? "#cfcfcf" : "#666666"
        }
        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            color: "white"
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Common
import TKController

// Opens the sound-check wizard. It is shown disabled while no sound-check service is given.
Button {
    id: root

    // The sound-check service; its windowLauncher opens the wizard.
    property QtObject soundCheckService: null
    readonly property var textStyle: TKControllerStyle.current.simpleMode.buttonText

    implicitWidth: 220
    implicitHeight: 72
    padding: 0
    leftPadding: 16
    rightPadding: 16
    focusPolicy: Qt.StrongFocus
    enabled: soundCheckService !== null
    opacity: enabled ? 1 : 0.5
    onClicked: {
        forceActiveFocus()
        if (soundCheckService && soundCheckService.windowLauncher)
            soundCheckService.windowLauncher.launch()
    }

    background: Item {
        SoftShadow {
            anchors.fill: parent
            cornerRadius: height / 2
            offsetY: 4
            spread: 8
            color: "#60000000"
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: "#5e656c"
        }
    }

    contentItem: Text {
        text: qsTr("Sound Check")
        font: root.textStyle.font
        color: "#f7f7f7"
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    PressAnimation { target: root; pressed: root.pressed }
}

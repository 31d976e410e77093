import QtQuick
import QtQuick.Controls.Basic
import ruvaka.rqframework
import Common
import TKController

// The first channel's reverb switch as a pill: white when off, red when on.
Button {
    id: root

    readonly property bool on: handler.current !== 0
    readonly property var textStyle: TKControllerStyle.current.simpleMode.buttonText

    implicitWidth: 220
    implicitHeight: 72
    padding: 0
    focusPolicy: Qt.StrongFocus
    onClicked: {
        forceActiveFocus()
        handler.setCurrent(on ? 0 : 1)
    }
    // Only a click switches it.
    Keys.onPressed: (event) => { if (event.key === Qt.Key_Space) event.accepted = true }
    Keys.onReleased: (event) => { if (event.key === Qt.Key_Space) event.accepted = true }

    RQIndexParamHandler {
        id: handler
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: RQParamID.MIC1_ECHO_ONF
    }

    background: Item {
        SoftShadow {
            anchors.fill: parent
            cornerRadius: height / 2
            offsetY: 4
            spread: 8
            color: root.on ? "#80e7736e" : "#30000000"
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: root.on ? "#e7736e" : "#ffffff"
            Behavior on color { ColorAnimation { duration: 200 } }
        }
    }

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 12
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Reverb")
                font: root.textStyle.font
                color: root.on ? "#ffffff" : root.textStyle.color
                Behavior on color { ColorAnimation { duration: 200 } }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.on ? "ON" : "OFF"
                font.family: root.textStyle.font.family
                font.pixelSize: root.textStyle.font.pixelSize + 4
                font.bold: true
                color: root.on ? "#ffffff" : root.textStyle.color
                Behavior on color { ColorAnimation { duration: 200 } }
            }
        }
    }

    PressAnimation { target: root; pressed: root.pressed }
}

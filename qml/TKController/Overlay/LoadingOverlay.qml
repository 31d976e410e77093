import QtQuick
import QtQuick.Controls.Basic
import "qrc:/QuickGadget/BusyIndicators"

// A dark cover with a busy indicator in the middle; swallows pointer input while shown.
Rectangle {
    id: root

    enum Type { Pulse, LineSpinner, Sharingan }

    property int type: LoadingOverlay.Type.Pulse

    color: "#70000000"
    visible: false
    opacity: visible ? 1 : 0

    Behavior on opacity { NumberAnimation { duration: 500 } }

    // A button rather than a mouse area: a mouse area would let a press through while
    // another area is held.
    Button {
        anchors.fill: parent
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        background: Item {}
    }

    Rectangle {
        anchors.centerIn: parent
        width: 60
        height: 60
        radius: 5
        color: "#7C000000"

        PulseIndicator {
            anchors.centerIn: parent
            width: 30; height: 30
            visible: root.type === LoadingOverlay.Type.Pulse
        }
        LineSpinner {
            anchors.centerIn: parent
            width: 30; height: 30
            visible: root.type === LoadingOverlay.Type.LineSpinner
        }
        SharinganSpinner {
            anchors.centerIn: parent
            radius: 20
            visible: root.type === LoadingOverlay.Type.Sharingan
        }
    }
}

import QtQuick
import "qrc:/QuickGadget/BusyIndicators"

// A small dark box with a busy indicator sized from it.
Rectangle {
    id: root

    enum Type { Pulse, LineSpinner, Sharingan, MusicWave }

    property int type: BusyIndicator.Type.Pulse

    implicitWidth: 60
    implicitHeight: 60
    radius: 5
    color: "#7C000000"

    PulseIndicator {
        anchors.centerIn: parent
        width: root.height / 2; height: root.height / 2
        visible: root.type === BusyIndicator.Type.Pulse
    }
    LineSpinner {
        anchors.centerIn: parent
        width: root.height / 2; height: root.height / 2
        visible: root.type === BusyIndicator.Type.LineSpinner
    }
    SharinganSpinner {
        anchors.centerIn: parent
        radius: root.height / 3
        visible: root.type === BusyIndicator.Type.Sharingan
    }
    MusicWaveIndicator {
        anchors.centerIn: parent
        width: root.width / 2; height: root.height / 2
        visible: root.type === BusyIndicator.Type.MusicWave
    }
}

import QtQuick

// A small dark box with a busy indicator sized from it.
Rectangle {
    id: root

    enum Type { Pulse, LineSpinner, Sharingan, MusicWave }

    property int type: BusyIndicator.Type.Pulse

    implicitWidth: 60
    implicitHeight: 60
    radius: 5
    color: "#7C000000"

    PulseBars {
        anchors.centerIn: parent
        width: root.height / 2; height: root.height / 2
        spacing: width / 6
        visible: root.type === BusyIndicator.Type.Pulse
    }
    Spinner {
        anchors.centerIn: parent
        radius: root.height / 4
        circle: false
        lineWidth: 2
        visible: root.type === BusyIndicator.Type.LineSpinner
    }
    Spinner {
        anchors.centerIn: parent
        radius: root.height / 3
        visible: root.type === BusyIndicator.Type.Sharingan
    }
    PulseBars {
        anchors.centerIn: parent
        width: root.width / 2; height: root.height / 2
        count: 5
        spacing: 2
        visible: root.type === BusyIndicator.Type.MusicWave
    }
}

import QtQuick

// The two buttons beside the questions: the sound check and the reverb switch.
Rectangle {
    id: root

    property color backgroundColor: Qt.rgba(235 / 255, 239 / 255, 242 / 255, 1)
    property alias soundCheckService: soundTest.soundCheckService
    readonly property alias soundTestButton: soundTest
    readonly property alias reverbButton: reverb

    color: backgroundColor

    Column {
        anchors.centerIn: parent
        spacing: 32
        TKSoundTestButton {
            id: soundTest
            objectName: "soundTestButton"
            width: 220
            height: 72
        }
        TKReverbButton {
            id: reverb
            objectName: "reverbButton"
            width: 220
            height: 72
        }
    }
}

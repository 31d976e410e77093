import QtQuick
import QtQuick.Layouts
import QuickToolkit
import TKController.ImagePool

// How to make the mixer the computer's sound input and output in the system's audio device
// settings, with pictures of each step and checks that follow the computer's defaults.
Item {
    id: root

    // The page this content belongs to; its illustration follows the content's state.
    property QtObject page: null
    // Whether the page is in front: the pictures are held and the checks run only then.
    property bool current: false
    property var matchInput: function (device) { return false }
    property var matchOutput: function (device) { return false }
    property var mediaDevices: null
    property bool showNextAlways: false
    readonly property bool nextEnabled: showNextAlways || (inputCheck.checked && outputCheck.checked)
    readonly property alias inputCheck: inputCheck
    readonly property alias outputCheck: outputCheck
    readonly property int emphasisedStep: d.step
    readonly property list<AsyncImage> pictures: [
        AsyncImage { sourceSize.width: 1024; targetSource: String(qsTr("qrc:/TKController/SoundCheck/driver-settings/macos/en/01.svg")); active: root.current },
        AsyncImage { sourceSize.width: 1024; targetSource: String(qsTr("qrc:/TKController/SoundCheck/driver-settings/macos/en/02.svg")); active: root.current },
        AsyncImage { sourceSize.width: 1024; targetSource: String(qsTr("qrc:/TKController/SoundCheck/driver-settings/macos/en/03.svg")); active: root.current },
        AsyncImage { sourceSize.width: 1024; targetSource: String(qsTr("qrc:/TKController/SoundCheck/driver-settings/macos/en/04.svg")); active: root.current },
        AsyncImage { sourceSize.width: 1024; targetSource: String(qsTr("qrc:/TKController/SoundCheck/driver-settings/macos/en/05.svg")); active: root.current }
    ]
    readonly property var stateSequence: ["page-1", "page-2", "page-3", "page-4", "page-5", "page-6"]

    // The computer does not announce a change of its default devices: look again twice a second.
    function evaluate() {
        if (!mediaDevices)
            return
        inputCheck.checked = !!matchInput(mediaDevices.defaultAudioInput)
        outputCheck.checked = !!matchOutput(mediaDevices.defaultAudioOutput)
    }
    Timer {
        interval: 500
        repeat: true
        triggeredOnStart: true
        running: root.current
        onTriggered: root.evaluate()
    }

    QuickProcess {
        id: process
    }

    QtObject {
        id: d
        property int step: 0
    }

    states: [
        State {
            name: "page-1"
            PropertyChanges { d.step: 0 }
            PropertyChanges { target: root.page ? root.page.imageView : null; image: root.pictures[0]; x: 512; y: 374; scale: 0.33 }
        },
        State {
            name: "page-2"
            PropertyChanges { d.step: 1 }
            PropertyChanges { target: root.page ? root.page.imageView : null; image: root.pictures[1]; x: 290; y: 280; scale: 0.65 }
        },
        State {
            name: "page-3"
            PropertyChanges { d.step: 2 }
            PropertyChanges { target: root.page ? root.page.imageView : null; image: root.pictures[1]; x: 290; y: 490; scale: 0.65 }
        },
        State {
            name: "page-4"
            PropertyChanges { d.step: 2 }
            PropertyChanges { target: root.page ? root.page.imageView : null; image: root.pictures[2]; x: 645; y: 395; scale: 0.65 }
        },
        State {
            name: "page-5"
            PropertyChanges { d.step: 2 }
            PropertyChanges { target: root.page ? root.page.imageView : null; image: root.pictures[3]; x: 645; y: 395; scale: 0.65 }
        },
        State {
            name: "page-6"
            PropertyChanges { d.step: 3 }
            PropertyChanges { target: root.page ? root.page.imageView : null; image: root.pictures[4]; x: 210; y: 320; scale: 0.65 }
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        spacing: 14

        DescriptionText {
            Layout.fillWidth: true
            text: qsTr("Set Audio Devices to TK46.")
        }
        BasicButton {
            objectName: "openAudioMidiSetupButton"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Open Audio MIDI Setup")
            // The system's own program for audio devices exists only there.
            visible: Qt.platform.os === "osx"
            onClicked: process.startDetached("open", ["-b", "com.apple.audio.AudioMIDISetup"])
        }
        DriverSettingsStep {
            Layout.fillWidth: true
            number: 1
            emphasised: d.step === 1
            text: qsTr("Select [Ruvaka TK46 Streaming / CH3-4].")
        }
        DriverSettingsStep {
            Layout.fillWidth: true
            number: 2
            emphasised: d.step === 2
            text: qsTr("Select [Use This Device] for Input and Output.")
        }
        DriverSettingsStep {
            Layout.fillWidth: true
            number: 3
            emphasised: d.step === 3
            text: qsTr("[Ruvaka TK46 Streaming / CH3-4] will appear.")
        }
        Item { Layout.fillHeight: true }
        CheckListItem {
            id: inputCheck
            objectName: "inputCheck"
            Layout.fillWidth: true
            text: qsTr("Select [Use This Device For Sound Input].")
        }
        CheckListItem {
            id: outputCheck
            objectName: "outputCheck"
            Layout.fillWidth: true
            text: qsTr("Select [Use This Device For Sound Output].")
        }
    }
}

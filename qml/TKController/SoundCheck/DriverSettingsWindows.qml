import QtQuick
import QtQuick.Layouts
import TKController.ImagePool

// How to make the mixer the computer's sound output and input in the system's sound settings,
// with pictures of each step and checks that follow the computer's defaults.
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
        AsyncImage { sourceSize.width: 1024; targetSource: String(qsTr("qrc:/TKController/SoundCheck/driver-settings/windows/en/01.svg")); active: root.current },
        AsyncImage { sourceSize.width: 1024; targetSource: String(qsTr("qrc:/TKController/SoundCheck/driver-settings/windows/en/02.svg")); active: root.current },
        AsyncImage { sourceSize.width: 1024; targetSource: String(qsTr("qrc:/TKController/SoundCheck/driver-settings/windows/en/03.svg")); active: root.current },
        AsyncImage { sourceSize.width: 1024; targetSource: String(qsTr("qrc:/TKController/SoundCheck/driver-settings/windows/en/04.svg")); active: root.current },
        AsyncImage { sourceSize.width: 1024; targetSource: String(qsTr("qrc:/TKController/SoundCheck/driver-settings/windows/en/05.svg")); active: root.current },
        AsyncImage { sourceSize.width: 1024; targetSource: String(qsTr("qrc:/TKController/SoundCheck/driver-settings/windows/en/06.svg")); active: root.current },
        AsyncImage { sourceSize.width: 1024; targetSource: String(qsTr("qrc:/TKController/SoundCheck/driver-settings/windows/en/07.svg")); active: root.current }
    ]
    readonly property var stateSequence: ["page-0", "page-1-1", "page-1-2", "page-1-3", "page-2-1", "page-2-2", "page-2-3"]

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

    QtObject {
        id: d
        property int step: 0
    }

    // The picture of each state and the point of it that matters.
    states: [
        State {
            name: "page-0"
            PropertyChanges { d.step: 0 }
            PropertyChanges { target: root.page ? root.page.imageView : null; image: root.pictures[0]; x: 512; y: 374; scale: 0.33 }
        },
        State {
            name: "page-1-1"
            PropertyChanges { d.step: 1 }
            PropertyChanges { target: root.page ? root.page.imageView : null; image: root.pictures[1]; x: 350; y: 190; scale: 0.65 }
        },
        State {
            name: "page-1-2"
            PropertyChanges { d.step: 1 }
            PropertyChanges { target: root.page ? root.page.imageView : null; image: root.pictures[2]; x: 350; y: 290; scale: 0.65 }
        },
        State {
            name: "page-1-3"
            PropertyChanges { d.step: 1 }
            PropertyChanges { target: root.page ? root.page.imageView : null; image: root.pictures[3]; x: 350; y: 190; scale: 0.65 }
        },
        State {
            name: "page-2-1"
            PropertyChanges { d.step: 2 }
            PropertyChanges { target: root.page ? root.page.imageView : null; image: root.pictures[4]; x: 350; y: 460; scale: 0.65 }
        },
        State {
            name: "page-2-2"
            PropertyChanges { d.step: 2 }
            PropertyChanges { target: root.page ? root.page.imageView : null; image: root.pictures[5]; x: 350; y: 440; scale: 0.65 }
        },
        State {
            name: "page-2-3"
            PropertyChanges { d.step: 2 }
            PropertyChanges { target: root.page ? root.page.imageView : null; image: root.pictures[6]; x: 350; y: 460; scale: 0.65 }
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        spacing: 14

        DescriptionText {
            Layout.fillWidth: true
            text: qsTr("Change the output/input settings to TK46.")
        }
        BasicButton {
            objectName: "openSoundSettingsButton"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Open Sound Settings")
            // Only that system has one address for its sound settings.
            visible: Qt.platform.os === "windows"
            onClicked: Qt.openUrlExternally("ms-settings:sound")
        }
        DriverSettingsStep {
            Layout.fillWidth: true
            number: 1
            emphasised: d.step === 1
            text: qsTr("Select CH3/4 for Output.")
        }
        DriverSettingsStep {
            Layout.fillWidth: true
            number: 2
            emphasised: d.step === 2
            text: qsTr("Select Streaming for Input.")
        }
        Item { Layout.fillHeight: true }
        CheckListItem {
            id: outputCheck
            objectName: "outputCheck"
            Layout.fillWidth: true
            text: qsTr("Select [CH3/4 (Ruvaka TK46)].")
        }
        CheckListItem {
            id: inputCheck
            objectName: "inputCheck"
            Layout.fillWidth: true
            text: qsTr("Select [Streaming (Ruvaka TK46)].")
        }
    }
}

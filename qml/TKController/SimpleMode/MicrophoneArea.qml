import QtQuick
import Qt.labs.settings
import TKController

// "Is your microphone:" dynamic, condenser or headset, over the triangle background.
Item {
    id: root

    property color backgroundColor: Qt.rgba(235 / 255, 239 / 255, 242 / 255, 1)
    readonly property string selectedMicrophoneType: settings.microphoneType
    readonly property alias background: background
    readonly property real headingCenterY: (height / 2 + 18 - 40 - 6 - 28) / 2

    function select(type) {
        settings.microphoneType = type
    }

    Settings {
        id: settings
        category: "SimpleMode"
        property string microphoneType: "condenser"
    }

    BackgroundTriangle {
        id: background
        anchors.fill: parent
        color: root.backgroundColor
        state: root.selectedMicrophoneType === "dynamic" ? "LEFT"
             : root.selectedMicrophoneType === "headset" ? "RIGHT" : "CENTER"
    }

    AreaHeading {
        centerY: root.headingCenterY
        text: qsTr("Is your microphone:")
    }

    AnswerButtonRow {
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.height / 2 + 18 - 50
        selected: root.selectedMicrophoneType
        answers: [
            { value: "dynamic", icon: "qrc:/TKController/icon_dynamic_gr.svg", label: qsTr("Dynamic") },
            { value: "condenser", icon: "qrc:/TKController/icon_condencer_gr.svg", label: qsTr("Condenser") },
            { value: "headset", icon: "qrc:/TKController/icon_headset_gr.svg", label: qsTr("HeadSet") }
        ]
        onChosen: (value) => root.select(value)
    }
}

import QtQuick
import Qt.labs.settings
import TKController

// "Do you plan to:" talk or sing, over the metaball background.
Item {
    id: root

    property color backgroundColor: Qt.rgba(235 / 255, 239 / 255, 242 / 255, 1)
    readonly property string selectedUseCase: settings.useCase
    readonly property alias background: background
    readonly property real headingCenterY: (height / 2 + 18 - 40 - 6 - 28) / 2

    function select(useCase) {
        settings.useCase = useCase
    }

    Settings {
        id: settings
        category: "SimpleMode"
        property string useCase: "sing"
    }

    BackgroundMetaball {
        id: background
        anchors.fill: parent
        color: root.backgroundColor
        state: root.selectedUseCase === "talk" ? "TIGHT" : "WIDE"
    }

    AreaHeading {
        centerY: root.headingCenterY
        text: qsTr("Do you plan to:")
    }

    AnswerButtonRow {
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.height / 2 + 18 - 50
        selected: root.selectedUseCase
        answers: [
            { value: "talk", icon: "qrc:/TKController/icon_speech_1_gr.svg", label: qsTr("Talk") },
            { value: "sing", icon: "qrc:/TKController/icon_sing_3_gr.svg", label: qsTr("Sing") }
        ]
        onChosen: (value) => root.select(value)
    }
}

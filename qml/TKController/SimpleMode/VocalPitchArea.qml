import QtQuick
import Qt.labs.settings
import Common
import TKController
import "SimpleModeLogic.js" as Logic

// "What is your voice range?": the slider over a keyboard, with the sine-wave background.
Item {
    id: root

    property color backgroundColor: Qt.rgba(235 / 255, 239 / 255, 242 / 255, 1)
    readonly property string selectedVocalPitchType: Logic.vocalPitchName(settings.vocalPitchType)
    readonly property alias slider: slider
    readonly property alias background: background
    readonly property var labelStyle: TKControllerStyle.current.simpleMode.labelText
    // Where the questions of all cells sit, so that neighbouring headings line up.
    readonly property real headingCenterY: (height / 2 + 18 - slider.height / 2 - 6 - 28) / 2

    Settings {
        id: settings
        category: "SimpleMode"
        property int vocalPitchType: 1
    }

    BackgroundSinewave {
        id: background
        anchors.fill: parent
        color: root.backgroundColor
        state: root.selectedVocalPitchType === "bass" ? "LEFT"
             : root.selectedVocalPitchType === "soprano" ? "RIGHT" : "CENTER"
    }

    AreaHeading {
        centerY: root.headingCenterY
        text: qsTr("What is your voice range?")
    }

    Image {
        anchors.horizontalCenter: slider.horizontalCenter
        y: slider.y - 6 - height
        width: 290
        height: 28
        sourceSize: Qt.size(290, 28)
        source: TKIcon.tinted("qrc:/TKController/back_keyboard.svg", "#aaaeb3")
    }

    VocalPitchSlider {
        id: slider
        objectName: "vocalPitchSlider"
        width: 380
        anchors.horizontalCenter: parent.horizontalCenter
        y: (root.height - height) / 2 + 18
        // Stored values outside the slider's range keep their meaning until the user moves it.
        onValueChanged: if (d.ready) settings.vocalPitchType = Math.round(value)
    }

    QtObject {
        id: d
        property bool ready: false
    }
    Component.onCompleted: {
        slider.value = settings.vocalPitchType
        d.ready = true
    }

    Repeater {
        model: [
            { text: qsTr("Bass/Tenor"), at: 44 },
            { text: qsTr("Alto"), at: slider.width / 2 },
            { text: qsTr("Soprano"), at: slider.width - 44 }
        ]
        Text {
            required property var modelData
            x: slider.x + modelData.at - width / 2
            y: slider.y + slider.height + 8
            text: modelData.text
            font: root.labelStyle.font
            color: root.labelStyle.color
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import ruvaka.rqframework
import TKController.Menu
import TKController.Overlay

// The program's language. Switching it takes a moment, shown by the busy overlay.
MenuPage {
    id: root

    readonly property alias overlay: overlay
    readonly property alias languageSelector: selector

    function choose(code) {
        overlay.open()
        switchTimer.code = code
        switchTimer.restart()
    }

    ButtonGroup { id: group; exclusive: true }

    Repeater {
        model: [
            { code: "en_US", text: qsTr("English / English") },
            { code: "ja_JP", text: qsTr("日本語 / Japanese") },
            { code: "zh_CN", text: qsTr("简体中文 / Chinese, Simplified") }
        ]
        TableRowCheckButton {
            required property var modelData
            objectName: "language." + modelData.code
            Layout.fillWidth: true
            text: modelData.text
            ButtonGroup.group: group
            checked: selector.currentLanguage === modelData.code
            onClicked: {
                // A second click on the checked row changes nothing.
                checked = Qt.binding(() => selector.currentLanguage === modelData.code)
                if (selector.currentLanguage !== modelData.code)
                    root.choose(modelData.code)
            }
        }
    }

    RQLanguageSelector { id: selector }

    Timer {
        id: switchTimer
        property string code
        interval: 1000
        onTriggered: {
            try {
                selector.currentLanguage = code
            } finally {
                overlay.close()
            }
        }
    }

    LoadingOverlayPopup {
        id: overlay
        type: LoadingOverlay.Type.Sharingan
    }
}

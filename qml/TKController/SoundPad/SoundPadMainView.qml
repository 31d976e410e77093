import QtQuick
import QtQuick.Controls.Basic
import ruvaka.rqframework
import TKController.Shell
import TKController.Window

// The sound-pad screen: the pads and the selected pad's settings at the left, the pads' reverb
// at the right.
Frame {
    id: root

    readonly property alias padSettingsArea: padSettingsArea
    readonly property alias fxSettingArea: fxSettingArea

    leftPadding: 120
    rightPadding: 120
    topPadding: 11
    bottomPadding: 11 + RQScreen.safeAreaBottomMargin
    background: Rectangle { color: "#292d30" }

    function sendScreenView() {
        AppServices.call("FirebaseAnalytics", "sendScreenViewEvent",
                         [AppServices.enumValue("FirebaseAnalytics", "SoundPad"), false])
    }
    onVisibleChanged: {
        if (visible)
            sendScreenView()
    }

    // A pad the synchroniser could not bring in step, or a sound it kept aside: said at once.
    // The synchroniser is looked up once, on completion.
    property QtObject synchronizer: null
    Component.onCompleted: synchronizer = AppServices.service("AudioSampleSynchronizerAPI")
    Connections {
        target: root.synchronizer
        ignoreUnknownSignals: true
        function onPadAlertSignal(pad, message, keptPath) {
            padAlert.titleText = message
            padAlert.descriptionText = ""
            padAlert.launch()
        }
    }
    AlertWindow {
        id: padAlert
        objectName: "padAlert"
    }

    contentItem: Row {
        spacing: 20
        PadSettingsArea {
            id: padSettingsArea
            objectName: "padSettingsArea"
            width: (parent.width - parent.spacing) * 0.55
            height: parent.height
        }
        FXSettingArea {
            id: fxSettingArea
            objectName: "fxSettingArea"
            width: parent.width - parent.spacing - padSettingsArea.width
            height: parent.height
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Common
import TKController.Shell

// Sends hand-made analytics events. Deliberately not placed on the developer page, so that a
// user who finds the developer mode cannot send analytics data with it.
ColumnLayout {
    id: root

    spacing: 8

    DevText { text: "View Mode"; font.bold: true }
    RowLayout {
        ComboBox { id: viewMode; model: ["simple", "detail", "sound pad", "trim editor"] }
        ComboBox { id: orientation; model: ["landscape", "portrait"] }
    }
    DevButton {
        text: sentView.running ? "Sended!" : "Send Test Data"
        onClicked: {
            var keys = ["Simple", "Detail", "SoundPad", "TrimEditor"]
            AppServices.call("FirebaseAnalytics", "sendScreenViewEvent",
                             [AppServices.enumValue("FirebaseAnalytics", keys[viewMode.currentIndex]),
                              orientation.currentIndex === 1])
            sentView.restart()
        }
        Timer { id: sentView; interval: 1000 }
    }
    DevText { text: "Device Connection"; font.bold: true }
    GridLayout {
        columns: 2
        DevText { text: "Model" }
        TKTextField { id: model; text: "TK46" }
        DevText { text: "Version" }
        TKTextField { id: version; text: "V1.0.0" }
    }
    DevButton {
        text: sentDevice.running ? "Sended!" : "Send Test Data"
        onClicked: {
            AppServices.call("FirebaseAnalytics", "sendDeviceConnectedEvent", [model.text, version.text])
            sentDevice.restart()
        }
        Timer { id: sentDevice; interval: 1000 }
    }
}

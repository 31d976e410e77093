import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import TKController.Shell

// Takes and gives back the mixer's sound-pad edit authority by hand, logging each answer.
ColumnLayout {
    id: root

    // Looked up once, when not given: the lookup itself is not something to bind to.
    property QtObject api: null
    Component.onCompleted: {
        if (!api)
            api = AppServices.service("AudioSampleSynchronizerAPI")
    }
    readonly property alias log: logModel

    function request(tag, method) {
        append("[" + tag + "] Start")
        if (!api || typeof api[method] !== "function") {
            append("[" + tag + "] Error: unavailable")
            return
        }
        api[method](function (err, result) {
            if (err)
                append("[" + tag + "] Error: " + (err.message !== undefined ? err.message : err))
            else
                append("[" + tag + "] success: " + result)
        })
    }
    function append(line) {
        logModel.append({ line: line })
        logView.positionViewAtEnd()
    }

    spacing: 8

    DevText { text: "Edit Authority Request"; font.bold: true }
    RowLayout {
        DevButton { text: "Get"; onClicked: root.request("Get", "getEditAuthorityRequest") }
        DevButton { text: "Release"; onClicked: root.request("Release", "releaseEditAuthorityRequest") }
        Item { Layout.fillWidth: true }
        DevButton { text: "Clear"; onClicked: logModel.clear() }
    }
    ListModel { id: logModel }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 150
        color: "transparent"
        border.width: 1
        border.color: "#646464"
        ListView {
            id: logView
            anchors.fill: parent
            anchors.margins: 4
            clip: true
            model: logModel
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
            add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
            delegate: DevText {
                required property string line
                text: line
                font.pixelSize: 12
            }
        }
    }
}

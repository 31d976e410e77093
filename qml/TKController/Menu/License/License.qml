import QtQuick
import QtQuick.Controls.Basic
import QuickToolkit 1.0
import TKController
import TKController.Menu

// The notices of the open-source components in the program. The text is long: its lines are
// held only while the page shows.
Item {
    id: root

    readonly property url textUrl: "qrc:/TKController/Menu/License/License.txt"
    readonly property alias lineCount: lines.count
    readonly property alias list: list

    function update() {
        if (visible) {
            var path = NewPath.fromUrl(textUrl)
            var text = path ? path.readText() : ""
            lines.model = text.split(/\r?\n/)
        } else {
            lines.model = []
            gc()
        }
    }

    onVisibleChanged: update()
    Component.onCompleted: update()

    QtObject {
        id: lines
        property var model: []
        readonly property int count: model.length
    }

    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: 60
        clip: true
        model: lines.model
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: BasicDescriptionText {
            required property string modelData
            width: ListView.view.width
            text: modelData
            font.pixelSize: 13
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }
}

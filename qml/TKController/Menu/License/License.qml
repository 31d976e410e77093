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

    // The file is wrapped at a fixed width for reading as text; wrapped again at the page's
    // width, those short lines would leave single words alone on lines of their own. Its
    // paragraphs are joined back into one line each, so that they wrap only where the page
    // does; blank lines, rules, headings between rules and list items keep their own lines.
    function paragraphs(text) {
        var out = []
        var open = false
        var rule = /^\s*([-=_*])\1{3,}\s*$/
        var start = /^\s*(\d+\.|\(?[a-z0-9]{1,3}\)|[-*\u2022]|Copyright\b)\s/i
        var src = text.split(/\r?\n/)
        for (var i = 0; i < src.length; ++i) {
            var line = src[i]
            var blank = line.trim() === ""
            if (blank || rule.test(line)) {
                out.push(blank ? "" : line)
                open = false
            } else if (open && !start.test(line)) {
                out[out.length - 1] += " " + line.trim()
            } else {
                out.push(line)
                open = true
            }
        }
        return out
    }

    function update() {
        if (visible) {
            var path = NewPath.fromUrl(textUrl)
            var text = path ? path.readText() : ""
            lines.model = paragraphs(text)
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
            // A rule wrapped at a narrow width would leave a stub of dashes on a line.
            wrapMode: /^\s*([-=_*])\1{3,}\s*$/.test(modelData) ? Text.NoWrap : Text.Wrap
            clip: true
            textFormat: Text.PlainText
        }
    }
}

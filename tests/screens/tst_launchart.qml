import QtQuick
import QtTest
import TKController.LaunchScreen

// The launch screen's one painted picture against its layers drawn as separate images.
Item {
    id: top
    width: 1018
    height: 720

    Component {
        id: layersComponent
        Item {
            readonly property string base: "qrc:/TKController/LaunchScreen/"
            anchors.fill: parent
            Image { anchors.fill: parent; source: base + "back.svg"; sourceSize: Qt.size(width, height) }
            Item {
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: 260
                Image { anchors.fill: parent; source: base + "back_wh_3.svg"; sourceSize: Qt.size(width, height) }
                Image {
                    anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }
                    width: 1024; height: parent.height
                    source: base + "back_wh_2.svg"
                    sourceSize: Qt.size(width, height)
                }
                Image { anchors.fill: parent; source: base + "back_wh_1.svg"; sourceSize: Qt.size(width, height) }
            }
            Item {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 260
                Image { anchors.fill: parent; source: base + "back_bk_3.svg"; sourceSize: Qt.size(width, height) }
                Image { anchors.fill: parent; source: base + "back_bk_2.svg"; sourceSize: Qt.size(width, height) }
                Image { anchors.fill: parent; source: base + "back_bk_1.svg"; sourceSize: Qt.size(width, height) }
            }
            Image {
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                height: 200
                source: base + "back_TK_logo.svg"
                sourceSize: Qt.size(width, height)
            }
            Image {
                anchors.centerIn: parent
                width: 800
                fillMode: Image.PreserveAspectFit
                source: base + "logo_TK46.png"
            }
            Image {
                x: 30
                y: 30
                width: 225
                fillMode: Image.PreserveAspectFit
                source: base + "logo_ruvaka.svg"
                sourceSize.width: 225
            }
        }
    }
    Component {
        id: artComponent
        LaunchArt { anchors.fill: parent }
    }

    TestCase {
        name: "LaunchArt"
        when: windowShown

        function grabOf(component) {
            var item = createTemporaryObject(component, top)
            // A frame with the item in it, and every image loaded.
            waitForRendering(item, 60000)
            var shot = grabImage(top)
            item.destroy()
            return shot
        }

        function test_sameAsTheLayers() {
            var layers = grabOf(layersComponent)
            var art = grabOf(artComponent)
            compare(art.width, layers.width)
            compare(art.height, layers.height)
            // Every third pixel; rounding in the two ways of blending may differ by a step or two.
            var worst = 0, where = ""
            for (var y = 0; y < art.height; y += 3) {
                for (var x = 0; x < art.width; x += 3) {
                    var a = art.pixel(x, y), b = layers.pixel(x, y)
                    var d = Math.max(Math.abs(a.r - b.r), Math.abs(a.g - b.g), Math.abs(a.b - b.b))
                    if (d > worst) {
                        worst = d
                        where = x + "," + y
                    }
                }
            }
            verify(worst <= 4 / 255, "largest difference " + Math.round(worst * 255) + " at " + where)
        }
    }
}

import QtQuick
import TKController.Icon

// An SVG icon drawn size × size (aspect kept) in one colour.
Item {
    id: root

    property url source
    property color color: "#000000"
    property int size: 24

    implicitWidth: image.status === Image.Ready ? size : 0
    implicitHeight: image.status === Image.Ready ? size : 0

    IconTint { id: tint }

    Image {
        id: image
        anchors.centerIn: parent
        width: root.size
        height: root.size
        fillMode: Image.PreserveAspectFit
        smooth: true
        // Rendered at the device pixel ratio so the art stays sharp on dense screens.
        source: tint.url(root.source, root.color,
                             Math.ceil(root.size * (Screen.devicePixelRatio || 1)))
    }
}

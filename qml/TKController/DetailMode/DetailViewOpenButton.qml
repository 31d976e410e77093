import QtQuick
import QtQuick.Controls.Basic
import TKController.Icon

// The small launch icon in a tile's top-right corner, padded so that it is easy to hit.
Button {
    id: root

    objectName: "openButton"
    padding: 10
    focusPolicy: Qt.NoFocus
    background: null
    contentItem: IconSVG {
        source: "qrc:/TKController/icon_launch.svg"
        size: 10
        color: root.down ? Qt.darker("#ffffff", 2) : "#ffffff"
    }
}

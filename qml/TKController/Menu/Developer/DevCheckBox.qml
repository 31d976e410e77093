import QtQuick
import Common

// The shared check box with a light label, for the dark developer page.
TKCheckBox {
    id: root
    contentItem: Text {
        leftPadding: root.indicator.width + root.spacing
        text: root.text
        color: "#ffffff"
        font: root.font
        verticalAlignment: Text.AlignVCenter
    }
}

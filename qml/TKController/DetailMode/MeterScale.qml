import QtQuick
import Common

// Decibel marks beside a vertical meter.
Item {
    id: root

    property bool overText: false
    property int textHorizontalAlignment: Text.AlignLeft

    implicitWidth: 15
    implicitHeight: 95

    Repeater {
        model: [
            { label: root.overText ? "over" : "0", at: 0 },
            { label: "-6", at: 0.16 },
            { label: "-12", at: 0.32 },
            { label: "-20", at: 0.56 },
            { label: "-30", at: 0.74 },
            { label: "-60", at: 0.94 }
        ]
        TKText {
            state: String(TKText.DetailModeMaximizerScaleTitle)
            width: root.width
            color: "#ffffff"
            text: modelData.label
            horizontalAlignment: root.textHorizontalAlignment
            y: root.height * modelData.at - height / 2
            elide: Text.ElideNone
        }
    }
}

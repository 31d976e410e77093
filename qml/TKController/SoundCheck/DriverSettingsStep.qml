import QtQuick

// One numbered step of the driver-settings pages; the step being shown is at full strength.
Row {
    id: root

    property int number: 1
    property alias text: label.text
    property bool emphasised: true

    spacing: 8
    opacity: emphasised ? 1 : 0.5
    Behavior on opacity { NumberAnimation { duration: 200 } }

    DescriptionText {
        id: numberText
        text: root.number + "."
        wrapMode: Text.NoWrap
    }
    DescriptionText {
        id: label
        width: root.width - numberText.width - root.spacing
    }
}

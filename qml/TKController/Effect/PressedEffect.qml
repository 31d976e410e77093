import QtQuick

// The darkening its users show over a pressed control.
Rectangle {
    anchors.fill: parent
    color: "#40000000"
}

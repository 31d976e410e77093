import QtQuick

// The play position: a vertical line with round ends.
Rectangle {
    property real lineWidth: 2
    width: lineWidth
    radius: lineWidth / 2
    color: "#3F83F6"
}

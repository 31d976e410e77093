import QtQuick

// Makes an item's bounds visible while laying out.
Rectangle {
    color: "transparent"
    border.width: 1
    border.color: "red"
}

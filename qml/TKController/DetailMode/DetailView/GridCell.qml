import QtQuick

// An empty place in a control grid, or the place of a control that may hide.
Item {
    implicitWidth: 295
    implicitHeight: 52
}

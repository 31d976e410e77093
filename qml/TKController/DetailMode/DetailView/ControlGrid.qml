import QtQuick

// The two-column grid of a page's controls, centred on the page. Cells are fixed 295 wide,
// so a control that hides leaves its place empty.
Grid {
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    columns: 2
    columnSpacing: 75
    rowSpacing: 12
}

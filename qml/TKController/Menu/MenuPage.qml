import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// The frame of a menu page: one column of rows from 90 px below the top with 60 px side
// margins, scrolling when it is taller than the area.
Flickable {
    id: root

    default property alias rows: column.data
    readonly property alias column: column
    property real topMargin: 90
    property real sideMargin: 60

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + topMargin * 2
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height
    ScrollBar.vertical: ScrollBar { policy: root.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

    ColumnLayout {
        id: column
        x: root.sideMargin
        y: root.topMargin
        width: root.width - 2 * root.sideMargin
        spacing: 2
    }
}

import QtQuick

// Stands in for a detail view: records what the popup hands it.
Item {
    property int channel: 0
    property int contentType: -1
    property int assignments: 0
    onChannelChanged: assignments++
}

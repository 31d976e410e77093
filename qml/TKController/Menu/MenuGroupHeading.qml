import QtQuick
import QtQuick.Layouts

// A section heading that also opens a group: 15 px above it, a little below.
BasicSectionText {
    Layout.fillWidth: true
    Layout.topMargin: 13
    Layout.bottomMargin: 6
    wrapMode: Text.Wrap
}

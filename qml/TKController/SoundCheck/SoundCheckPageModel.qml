import QtQuick

// The wizard's pages in their order.
QtObject {
    default property list<SoundCheckPage> pages
    readonly property int count: pages.length
}

import QtQuick
import Common

// The large window of one detail view. The view's document is compiled the first time the
// window opens and then kept, so reopening it for another channel or page only hands over
// the new values.
BasicPopupWindow {
    id: root

    property url source
    property int channel: 1
    property int contentType: 0
    // The ducker view takes a channel only; the maximizer and monitor-mix views neither.
    property bool hasChannel: true
    property bool hasContentType: true

    backColor: "#101216"

    // Centred by hand rather than by binding: a position binding of a window that is destroyed
    // with its parent before it ever opened is never freed.
    x: 0
    y: 0
    function centre() {
        if (!parent)
            return
        x = Math.round((parent.width - width) / 2)
        y = Math.round((parent.height - height) / 2)
    }
    onParentChanged: centre()
    onWidthChanged: centre()
    onHeightChanged: centre()
    Connections {
        target: root.parent
        function onWidthChanged() { root.centre() }
        function onHeightChanged() { root.centre() }
    }

    function initialValues() {
        var v = {}
        if (hasChannel)
            v.channel = channel
        if (hasContentType)
            v.contentType = contentType
        return v
    }

    function assignTo(item) {
        if (!item)
            return
        if (hasChannel)
            item.channel = channel
        if (hasContentType)
            item.contentType = contentType
    }

    function openWith(newChannel, newContentType) {
        channel = newChannel
        if (newContentType !== undefined)
            contentType = newContentType
        if (!contentLoader.active)
            contentLoader.setSource(source, initialValues())
        else
            assignTo(contentLoader.item)
        open()
    }

    // Values may have changed while the document loaded.
    onContentLoaded: assignTo(contentLoader.item)

    // A window opened without openWith loads its fixed document on first showing.
    onVisibleChanged: {
        if (visible && contentLoader.source.toString() === "")
            contentLoader.setSource(source, initialValues())
    }
}

import QtQuick

// An image that holds its pixels only while active, loaded in the background and never
// cached.
Image {
    id: root

    property url targetSource
    property bool active: false
    readonly property string statusString: {
        switch (status) {
        case Image.Null: return "Null"
        case Image.Ready: return "Ready"
        case Image.Loading: return "Loading"
        case Image.Error: return "Error"
        default: return "Unknown"
        }
    }

    asynchronous: true
    cache: false
    onActiveChanged: source = active ? targetSource : ""
}

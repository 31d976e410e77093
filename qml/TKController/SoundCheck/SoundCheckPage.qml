import QtQuick
import TKController.ImagePool

// One step of the wizard: its illustration and how it is framed, its description, what the
// right pane shows besides, and which step follows.
QtObject {
    id: root

    component ImageView: QtObject {
        property bool enabled: false
        // The image point shown at the centre, in the image's own pixels.
        property real x: 0
        property real y: 0
        property real scale: 1
        property bool transitionEnabled: true
        property AsyncImage image: null
    }
    component Switch: QtObject {
        property bool enabled: false
    }

    property bool finalPage: false
    readonly property ImageView imageView: ImageView {}
    // Images to load, and to free, on entering the page.
    property list<AsyncImage> preload
    property list<AsyncImage> release
    // States of the page's content, stepped through while it is shown.
    property var animStateSequence: []
    // Returns the following page, or null to stay.
    property var next: function () { return null }
    // A translation key, shown through qsTr.
    property string description: ""
    readonly property Switch recordMode: Switch {}
    readonly property Switch playMode: Switch {}
    readonly property Switch inputMeter: Switch {}
    // Shown in the right pane while the page is current.
    property Item content: null

    signal entered(QtObject previousPage)
}

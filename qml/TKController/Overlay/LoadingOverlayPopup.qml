import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls as QQC

// A busy overlay over the whole window that closes only when told.
Popup {
    id: root

    property alias type: overlay.type

    parent: QQC.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    dim: false
    focus: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    background: Item {}

    contentItem: LoadingOverlay {
        id: overlay
        visible: true
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Common
import TKController

// The frame of every modal dialog: centred, dims the window, closes on Escape only.
Popup {
    id: root

    property TKControllerBaseStyle.ModalStyle modalStyle: TKControllerStyle.current.modal
    property color backgroundColor: "#3f3f3f"

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    padding: 20

    // Centre on the window's overlay; a retranslation can leave none, and a popup without a
    // window cannot open, so then stay on the declaring parent.
    onAboutToShow: {
        if (!d.home)
            d.home = root.parent
        root.parent = T.Overlay.overlay ? T.Overlay.overlay : d.home
    }

    QtObject {
        id: d
        property Item home: null
    }

    T.Overlay.modal: Rectangle {
        color: "#80000000"
    }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
            NumberAnimation { property: "scale"; from: 1.2; to: 1; duration: 300; easing.type: Easing.OutQuart }
        }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }

    background: Item {
        id: shadowed
        Repeater {
            model: 4
            // Sized from the background by name: a delegate loses its parent before its
            // bindings go when the modal is destroyed.
            Rectangle {
                x: -index - 1
                y: -index - 1 + 2
                width: shadowed.width + 2 * (index + 1)
                height: shadowed.height + 2 * (index + 1)
                radius: 8 + index + 1
                color: Qt.rgba(0, 0, 0, 0.14 - index * 0.03)
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: root.backgroundColor
        }
    }
}

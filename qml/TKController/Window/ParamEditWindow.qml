import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Common
import TKController

// Types one parameter value in place. Ending the edit in any way reports the initial text;
// ending it with Return or Enter then reports the typed text, so the typed text is always
// the last value a listener receives.
T.Popup {
    id: root

    property var modalStyle: TKControllerStyle.current.modal
    property color backgroundColor: "#000000"
    property string initialText: ""
    property int maximumLength: 32767
    property alias field: field

    signal accepted(string text)

    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: T.Popup.CloseOnEscape

    T.Overlay.modal: Rectangle { color: "#80000000" }

    QtObject {
        id: d
        property bool committed: false
        property bool finishing: false
    }

    function finish(commit) {
        if (d.finishing)
            return
        d.finishing = true
        var typed = field.text
        root.close()
        root.accepted(root.initialText)
        if (commit)
            root.accepted(typed)
    }

    onAboutToShow: {
        d.finishing = false
        field.text = root.initialText
        field.selectAll()
    }
    onOpened: field.forceActiveFocus()

    background: Rectangle {
        radius: 8
        color: root.backgroundColor
    }
    contentItem: TextField {
        id: field
        horizontalAlignment: TextInput.AlignRight
        font: root.modalStyle.body.text.font
        color: "#ffffff"
        placeholderText: root.initialText
        maximumLength: root.maximumLength
        background: Item {}
        Keys.onReturnPressed: root.finish(true)
        Keys.onEnterPressed: root.finish(true)
        onActiveFocusChanged: {
            if (!activeFocus && root.opened)
                root.finish(false)
        }
    }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
            NumberAnimation { property: "scale"; from: 1.0; to: 1.2; duration: 300; easing.type: Easing.OutQuart }
        }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }
}

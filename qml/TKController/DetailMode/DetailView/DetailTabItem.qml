import QtQuick
import QtQuick.Controls.Basic
import Common

// One tab of a detail view's tab bar: its title above a square button whose face is a live
// thumbnail (the item's children).
Item {
    id: root

    property string text: ""
    // The colour around the button, used to round off the thumbnail's corners.
    property color surroundColor: "#61646a"
    // Set by the view from its current page; a click asks for this tab.
    property bool checked: false
    readonly property alias button: button
    signal clicked()
    default property alias content: face.data

    implicitWidth: 77
    implicitHeight: title.height + 2 + button.height

    TKText {
        id: title
        objectName: "tabTitle"
        x: 2
        width: parent.width - 2
        state: String(TKText.DetailModeDetailViewTabButtonTitle)
        text: root.text
        // Greyed like the button below, by a cover in the tab bar's colour.
        Rectangle {
            anchors.fill: parent
            visible: !root.enabled
            color: "#9961646a"
        }
    }

    Button {
        id: button
        objectName: "tabButton"
        y: title.height + 2
        width: 77
        height: 77
        padding: 0
        checkable: true
        checked: root.checked
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        // Take the focus from a text field being edited, so its edit ends first.
        onPressed: forceActiveFocus()
        // The view decides what is checked: give the state back to the binding.
        onClicked: {
            root.clicked()
            checked = Qt.binding(() => root.checked)
        }

        background: Rectangle {
            radius: 6
            color: "#101216"
        }
        contentItem: Item {
            Item {
                id: face
                anchors.fill: parent
                clip: true
            }
            // A ring in the surrounding colour whose inner edge is the button's rounded
            // outline: it hides the thumbnail's square corners without an offscreen layer.
            Rectangle {
                readonly property real ring: 4
                x: -ring
                y: -ring
                width: parent.width + 2 * ring
                height: parent.height + 2 * ring
                radius: 6 + ring
                color: "transparent"
                border.width: ring
                border.color: root.surroundColor
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: button.pressed ? "#40000000"
                   : (button.hovered && button.enabled) ? "#40000000"
                   : !button.enabled ? "#99292d30" : "transparent"
        }
        Rectangle {
            objectName: "tabBorder"
            anchors.fill: parent
            radius: 6
            color: "transparent"
            border.width: button.checked ? 2 : 1
            border.color: button.checked ? "white" : "#30000000"
        }
    }
}

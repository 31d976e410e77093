import QtQuick
import QtQuick.Controls.Basic
import TKController

// The title bar of a detail view. A click on it takes the focus, which ends an edit in a
// text field of the page.
Frame {
    id: root

    property string titleText: ""

    padding: 16
    focusPolicy: Qt.ClickFocus
    background: Item {}

    contentItem: Item {
        implicitHeight: 40
        Text {
            objectName: "headerTitle"
            anchors.centerIn: parent
            text: root.titleText
            font: TKControllerStyle.current.detailPopup.header.text.font
            color: TKControllerStyle.current.detailPopup.header.text.color
            textFormat: Text.PlainText
        }
    }

    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => {
            root.forceActiveFocus()
            mouse.accepted = false
        }
    }
}

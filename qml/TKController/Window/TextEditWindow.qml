import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Common

// Asks for a new text. Only a text that differs from the initial one can be accepted;
// Escape cancels like the Cancel button, so an awaiting caller always gets an answer.
BasicModal {
    id: root

    property string titleText
    property string acceptText
    property string initialText: ""
    property int maximumLength: 32767
    readonly property bool acceptable: field.text !== root.initialText
    property alias field: field

    signal accepted(string text)
    signal rejected()

    // Resolves with the text, rejects on cancel.
    function launch() {
        return new Promise(function (resolve, reject) {
            function done() {
                root.accepted.disconnect(onAccepted)
                root.rejected.disconnect(onRejected)
            }
            function onAccepted(text) { done(); resolve(text) }
            function onRejected() { done(); reject() }
            root.accepted.connect(onAccepted)
            root.rejected.connect(onRejected)
            root.open()
        })
    }

    function accept() {
        if (!root.acceptable)
            return
        var text = field.text
        root.close()
        root.accepted(text)
    }

    function cancel() {
        root.close()
        root.rejected()
    }

    width: 300
    // Escape answers Cancel rather than closing silently, so a waiting caller is not left hanging.
    closePolicy: Popup.NoAutoClose

    onAboutToShow: {
        field.text = root.initialText
        field.selectAll()
    }
    onOpened: field.forceActiveFocus()

    contentItem: Item {
        implicitHeight: column.implicitHeight
        Keys.onEscapePressed: root.cancel()
        ColumnLayout {
            id: column
            width: parent.width
            spacing: 14
            HeaderText {
                Layout.fillWidth: true
                text: root.titleText
                horizontalAlignment: Text.AlignHCenter
            }
            TKTextField {
                id: field
                objectName: "textField"
                Layout.fillWidth: true
                placeholderText: qsTr("Enter name")
                maximumLength: root.maximumLength
                font: root.modalStyle.body.text.font
                Keys.onReturnPressed: root.accept()
                Keys.onEnterPressed: root.accept()
                Keys.onEscapePressed: root.cancel()
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 12
                layoutDirection: Qt.platform.os === "windows" ? Qt.RightToLeft : Qt.LeftToRight
                BasicButton {
                    focusPolicy: Qt.NoFocus
                    objectName: "cancelButton"
                    text: qsTr("Cancel")
                    Layout.preferredWidth: 100
                    onClicked: root.cancel()
                }
                BasicButton {
                    focusPolicy: Qt.NoFocus
                    objectName: "acceptButton"
                    text: root.acceptText
                    enabled: root.acceptable
                    Layout.preferredWidth: 100
                    onClicked: root.accept()
                }
            }
        }
    }
}

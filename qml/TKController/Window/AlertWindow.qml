import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Common

// A message with one OK button. Return, Enter and Escape all answer OK.
BasicModal {
    id: root

    property string titleText
    property string descriptionText
    property string dontShowAgainText: qsTr("Don't show this again")
    property bool dontShowAgainVisible: false
    property alias dontShowAgainChecked: checkBox.checked

    signal accepted()

    // Resolves when the window is answered; it has only the one answer, so it never rejects.
    function launch() {
        return new Promise(function (resolve) {
            function onAccepted() {
                root.accepted.disconnect(onAccepted)
                resolve()
            }
            root.accepted.connect(onAccepted)
            root.open()
        })
    }

    function accept() {
        root.close()
        root.accepted()
    }

    width: 260
    // The frame's own Escape handling is replaced by the key handling below.
    closePolicy: Popup.NoAutoClose

    contentItem: Item {
        focus: true
        implicitHeight: column.implicitHeight
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Escape) {
                event.accepted = true
                root.accept()
            }
        }
        ColumnLayout {
            id: column
            width: parent.width
            spacing: 14
            HeaderText {
                Layout.fillWidth: true
                text: root.titleText
                horizontalAlignment: Text.AlignHCenter
                visible: text !== ""
            }
            BodyText {
                Layout.fillWidth: true
                text: root.descriptionText
                visible: text !== ""
            }
            BasicCheckBox {
                focusPolicy: Qt.NoFocus
                id: checkBox
                text: root.dontShowAgainText
                visible: root.dontShowAgainVisible
            }
            BasicButton {
                focusPolicy: Qt.NoFocus
                objectName: "okButton"
                Layout.alignment: Qt.AlignHCenter
                text: "OK"
                onClicked: root.accept()
            }
        }
    }
}

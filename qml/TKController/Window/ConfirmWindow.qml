import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Common

// A yes/no question. Return and Enter answer OK, Escape answers Cancel. It never closes
// itself: whoever asked closes it, whatever the answer.
BasicModal {
    id: root

    property string titleText
    property string descriptionText
    property string okText: qsTr("OK")
    property string cancelText: qsTr("Cancel")
    property string dontShowAgainText: qsTr("Don't show this again")
    property bool dontShowAgainVisible: false
    property alias dontShowAgainChecked: checkBox.checked

    signal accepted()
    signal rejected()

    // Resolves on OK, rejects on Cancel.
    function launch() {
        return new Promise(function (resolve, reject) {
            function done() {
                root.accepted.disconnect(onAccepted)
                root.rejected.disconnect(onRejected)
            }
            function onAccepted() { done(); resolve() }
            function onRejected() { done(); reject() }
            root.accepted.connect(onAccepted)
            root.rejected.connect(onRejected)
            root.open()
        })
    }

    width: 260
    // The frame's own Escape handling is replaced by the key handling below.
    closePolicy: Popup.NoAutoClose

    contentItem: Item {
        focus: true
        implicitHeight: column.implicitHeight
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                root.accepted()
            } else if (event.key === Qt.Key_Escape) {
                event.accepted = true
                root.rejected()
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
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 12
                // Cancel first, then OK; Windows users expect the reverse.
                layoutDirection: Qt.platform.os === "windows" ? Qt.RightToLeft : Qt.LeftToRight
                BasicButton {
                    focusPolicy: Qt.NoFocus
                    objectName: "cancelButton"
                    text: root.cancelText
                    Layout.preferredWidth: 100
                    onClicked: root.rejected()
                }
                BasicButton {
                    focusPolicy: Qt.NoFocus
                    objectName: "okButton"
                    text: root.okText
                    Layout.preferredWidth: 100
                    onClicked: root.accepted()
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Common

// A yes/no question on the modal frame; launch() resolves on YES and rejects on Cancel.
BasicModal {
    id: root

    property string title
    property string text
    property string acceptText: qsTr("YES")
    property string rejectText: qsTr("Cancel")

    signal accepted()
    signal rejected()

    width: 360

    function launch() {
        return new Promise(function (resolve, reject) {
            d.resolve = resolve
            d.reject = reject
            root.open()
        })
    }

    function settle(ok) {
        var resolve = d.resolve, reject = d.reject
        d.resolve = null
        d.reject = null
        if (ok) {
            root.accepted()
            if (resolve) resolve()
        } else {
            root.rejected()
            if (reject) reject(null)
        }
    }

    onClosed: {
        // Escape, or a close from outside, counts as a cancel.
        if (d.resolve)
            settle(false)
    }

    QtObject {
        id: d
        property var resolve: null
        property var reject: null
    }

    contentItem: Column {
        spacing: 16
        HeaderText {
            width: root.availableWidth
            text: root.title
            horizontalAlignment: Text.AlignHCenter
        }
        BodyText {
            width: root.availableWidth
            text: root.text
            horizontalAlignment: Text.AlignHCenter
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16
            BasicButton {
                objectName: "rejectButton"
                text: root.rejectText
                onClicked: root.settle(false)
            }
            BasicButton {
                objectName: "acceptButton"
                text: root.acceptText
                onClicked: root.settle(true)
            }
        }
    }
}

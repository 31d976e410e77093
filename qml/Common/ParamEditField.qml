import QtQuick
import QtQuick.Controls.Basic
import Common
import TKController
import ruvaka.rqframework

// A parameter in text form, edited after a double click. The typed text goes through the
// parameter's text form; a cancel writes nothing.
Item {
    id: root

    property int textMaximumLength: 9
    property string deviceID: ""
    property int paramID: RQParamID.InvalidID
    property alias dbText: textHandler.text
    property alias font: field.font
    property alias color: field.color
    property string textAlign: "right"
    property bool isEditing: false

    implicitWidth: 72
    implicitHeight: 20

    function startEdit() {
        root.isEditing = true
        field.forceActiveFocus()
    }

    function cancelEdit() {
        if (!root.isEditing)
            return
        d.cancelled = true
        d.finish()
    }

    QtObject {
        id: d
        property bool cancelled: false

        function finish() {
            if (!root.isEditing)
                return
            if (d.cancelled)
                textHandler.refresh()
            else
                textHandler.text = field.text
            // Show the parameter's own text again, also when it refused the typed one.
            field.text = Qt.binding(() => textHandler.text)
            root.isEditing = false
        }
    }

    RQTextParamHandler {
        id: textHandler
        deviceID: root.deviceID
        paramID: root.paramID
    }

    Connections {
        target: ControlsServices
        function onTextEditCanceled() { root.cancelEdit() }
    }

    TextField {
        id: field
        anchors.fill: parent
        text: textHandler.text
        enabled: root.isEditing
        maximumLength: root.textMaximumLength
        topPadding: 2
        bottomPadding: 2
        rightPadding: 4
        leftPadding: 4
        color: "white"
        font: TKStyle.current.text.font
        selectByMouse: true
        horizontalAlignment: root.textAlign === "center" ? TextInput.AlignHCenter
                             : root.textAlign === "left" ? TextInput.AlignLeft : TextInput.AlignRight
        verticalAlignment: TextInput.AlignVCenter

        onActiveFocusChanged: {
            if (activeFocus) {
                selectAll()
            } else {
                deselect()
                d.finish()
                d.cancelled = false
            }
        }
        onEditingFinished: d.finish()
        Keys.onEscapePressed: root.cancelEdit()
        Keys.onTabPressed: (event) => { event.accepted = true }
        Keys.onBacktabPressed: (event) => { event.accepted = true }

        background: Rectangle {
            color: "transparent"
            radius: 8
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? "#BF0067F4" : (hover.hovered ? "white" : "transparent")
        }

        HoverHandler { id: hover }
    }

    MouseArea {
        anchors.fill: parent
        enabled: !root.isEditing
        acceptedButtons: Qt.LeftButton
        onDoubleClicked: root.startEdit()
    }
}

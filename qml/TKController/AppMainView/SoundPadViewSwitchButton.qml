import QtQuick
import QtQuick.Controls.Basic
import Common
import ruvaka.rqframework
import TKController
import TKController.SoundPad

// The triangle in the window's bottom-right corner that slides the sound-pad screen in and
// out: a square button turned by 45° about its bottom-left corner, so only the corner
// triangle shows and takes input.
Item {
    id: root

    property alias btnChecked: button.checked
    property color padTextColor: "#ffffff"

    implicitWidth: 100
    implicitHeight: 100
    // The labels' distance from the triangle's long edge and the icons' from the window's
    // corner: together they keep the longer label clear of the icon beside it.
    readonly property real labelDepth: 6
    readonly property real iconMargin: 9

    // Along the diagonal: the label of the screen a click leads to sits nearest to it.
    component SwitchLabel: Text {
        property real depth
        rotation: -90
        x: depth - width / 2 + height / 2
        y: parent.height / 2 - height / 2
        font.family: TKStyle.current.text.font.family
        font.pixelSize: 10
        font.bold: true
        property bool current
        // Only the label of the current direction reads; the other slides away faded.
        opacity: current ? 1 : 0
        Behavior on depth { NumberAnimation { duration: 800; easing.type: Easing.OutQuint } }
        Behavior on opacity { NumberAnimation { duration: 400 } }
    }

    Item {
        id: rotated
        // One edge along the item's diagonal, the body towards the corner (and beyond the
        // window's edge).
        x: root.width
        y: 0
        width: side
        height: side
        readonly property real side: root.width * Math.SQRT2
        transformOrigin: Item.TopLeft
        rotation: 45
        clip: true

        Button {
            id: button
            objectName: "soundPadSwitch"
            anchors.fill: parent
            checkable: true
            focusPolicy: Qt.NoFocus
            Keys.onSpacePressed: (e) => e.accepted = true
            onClicked: forceActiveFocus()
            background: Rectangle {
                color: "#363636"
                antialiasing: true
                Rectangle {
                    anchors.fill: parent
                    color: "#40000000"
                    visible: button.down
                }
            }
            contentItem: Item {}
        }

        SwitchLabel {
            objectName: "padSettingsLabel"
            text: "PAD SETTINGS"
            color: root.padTextColor
            depth: button.checked ? root.labelDepth + 30 : root.labelDepth
            current: !button.checked
        }
        SwitchLabel {
            objectName: "soundSettingsLabel"
            text: "SOUND SETTINGS"
            color: "#ffffff"
            depth: button.checked ? root.labelDepth : root.labelDepth + 32
            current: button.checked
        }
    }

    // Labels and icons, upright in the visible triangle.
    Item {
        anchors.fill: parent
        Grid {
            objectName: "padColours"
            columns: 3
            spacing: 3
            anchors.right: parent.right
            anchors.rightMargin: root.iconMargin
            anchors.bottom: parent.bottom
            anchors.bottomMargin: root.iconMargin
            opacity: button.checked ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: 400 } }
            Repeater {
                model: 6
                Rectangle {
                    width: 7
                    height: 7
                    RQIndexParamHandler {
                        id: padColour
                        deviceID: TK46ConnectionWatcher.currentDeviceID
                        paramID: PadParamTable.colorParam(index)
                    }
                    color: TKControllerStyle.current.colors.padColors[PadParamTable.colorName(padColour.current)]
                           || "#808080"
                }
            }
        }
        Column {
            objectName: "soundSettingsIcon"
            anchors.right: parent.right
            anchors.rightMargin: root.iconMargin
            anchors.bottom: parent.bottom
            anchors.bottomMargin: root.iconMargin
            spacing: 3
            opacity: button.checked ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 400 } }
            Repeater {
                model: [0.3, 0.7, 0.45]
                Item {
                    width: 27
                    height: 5
                    Rectangle { width: parent.width; height: 1; anchors.verticalCenter: parent.verticalCenter; color: "#ffffff" }
                    Rectangle { width: 5; height: 5; radius: 2.5; x: modelData * (parent.width - 5); color: "#ffffff" }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic

// One octave of twelve toggle keys; the screen binds each key to a parameter.
Control {
    id: root

    property bool keyCChecked: false
    property bool keyDChecked: false
    property bool keyEChecked: false
    property bool keyFChecked: false
    property bool keyGChecked: false
    property bool keyAChecked: false
    property bool keyBChecked: false
    property bool keyCSharpChecked: false
    property bool keyDSharpChecked: false
    property bool keyFSharpChecked: false
    property bool keyGSharpChecked: false
    property bool keyASharpChecked: false

    readonly property real keySpacing: 2
    readonly property real whiteWidth: (availableWidth - 6 * keySpacing) / 7
    readonly property real whiteHeight: availableHeight

    implicitWidth: 300
    implicitHeight: 150
    padding: 6

    background: Rectangle {
        color: "#3c3f43"
        radius: 6
    }

    component Key: AbstractButton {
        id: key
        property bool black: false
        property string image
        checkable: true
        focusPolicy: Qt.StrongFocus
        onPressed: key.forceActiveFocus()
        Keys.onPressed: (event) => { if (event.key === Qt.Key_Space) event.accepted = true }
        Keys.onReleased: (event) => { if (event.key === Qt.Key_Space) event.accepted = true }

        background: Item {
            Image {
                anchors.fill: parent
                source: key.image
                sourceSize: Qt.size(width, height)
            }
            Rectangle {
                anchors.fill: parent
                color: "#407f7f7f"
                visible: key.down
            }
        }
        contentItem: Item {
            Rectangle {
                readonly property real diameter: root.whiteWidth - 4
                width: diameter
                height: diameter
                radius: diameter / 2
                x: (key.width - diameter) / 2
                y: (key.black ? key.height / 2 : key.height * 25 / 32) - diameter / 2
                color: key.checked ? "#77c033" : "#808080"
                Text {
                    anchors.centerIn: parent
                    text: key.text
                    color: "white"
                    font.bold: true
                    font.pixelSize: Math.max(1, parent.diameter * 0.4)
                }
            }
        }
    }

    contentItem: Item {
        Row {
            spacing: root.keySpacing
            Key { text: "C"; width: root.whiteWidth; height: root.whiteHeight; image: "qrc:/TKController/PianoKeyboard/key_C.svg"; checked: root.keyCChecked; onToggled: root.keyCChecked = checked }
            Key { text: "D"; width: root.whiteWidth; height: root.whiteHeight; image: "qrc:/TKController/PianoKeyboard/key_D.svg"; checked: root.keyDChecked; onToggled: root.keyDChecked = checked }
            Key { text: "E"; width: root.whiteWidth; height: root.whiteHeight; image: "qrc:/TKController/PianoKeyboard/key_E.svg"; checked: root.keyEChecked; onToggled: root.keyEChecked = checked }
            Key { text: "F"; width: root.whiteWidth; height: root.whiteHeight; image: "qrc:/TKController/PianoKeyboard/key_F.svg"; checked: root.keyFChecked; onToggled: root.keyFChecked = checked }
            Key { text: "G"; width: root.whiteWidth; height: root.whiteHeight; image: "qrc:/TKController/PianoKeyboard/key_G.svg"; checked: root.keyGChecked; onToggled: root.keyGChecked = checked }
            Key { text: "A"; width: root.whiteWidth; height: root.whiteHeight; image: "qrc:/TKController/PianoKeyboard/key_A.svg"; checked: root.keyAChecked; onToggled: root.keyAChecked = checked }
            Key { text: "B"; width: root.whiteWidth; height: root.whiteHeight; image: "qrc:/TKController/PianoKeyboard/key_B.svg"; checked: root.keyBChecked; onToggled: root.keyBChecked = checked }
        }
        Repeater {
            // Which white key each black key follows, and how far into it it starts.
            model: [
                { name: "C#", white: 0, at: 0.45 },
                { name: "D#", white: 1, at: 0.68 },
                { name: "F#", white: 3, at: 0.45 },
                { name: "G#", white: 4, at: 0.56 },
                { name: "A#", white: 5, at: 0.68 }
            ]
            Key {
                required property var modelData
                required property int index
                black: true
                text: modelData.name
                image: "qrc:/TKController/PianoKeyboard/key_sharp.svg"
                x: modelData.white * (root.whiteWidth + root.keySpacing) + modelData.at * root.whiteWidth + root.keySpacing
                width: 0.87 * root.whiteWidth - root.keySpacing
                height: 0.56 * root.whiteHeight - root.keySpacing
                checked: [root.keyCSharpChecked, root.keyDSharpChecked, root.keyFSharpChecked,
                          root.keyGSharpChecked, root.keyASharpChecked][index]
                onToggled: {
                    switch (index) {
                    case 0: root.keyCSharpChecked = checked; break
                    case 1: root.keyDSharpChecked = checked; break
                    case 2: root.keyFSharpChecked = checked; break
                    case 3: root.keyGSharpChecked = checked; break
                    case 4: root.keyASharpChecked = checked; break
                    }
                }
            }
        }
    }
}

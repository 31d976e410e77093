import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import "qrc:/QuickGadget/BusyIndicators"

// The large animated window of the detail views. A pane rather than a popup, because a popup
// inside another popup gets no wheel events and the detail views need the wheel.
Pane {
    id: root

    readonly property alias contentLoader: loader
    property color backColor: "#2b2d31"

    signal contentLoaded()

    function open() {
        if (T.Overlay.overlay)
            root.parent = T.Overlay.overlay
        root.state = "shown"
    }

    function close() {
        root.state = "hidden"
    }

    width: 984
    height: 700
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    padding: 0
    focusPolicy: Qt.ClickFocus
    visible: false
    opacity: 0
    state: "hidden"
    background: Item {}

    // The content is created the first time the window shows, and then kept.
    onVisibleChanged: {
        if (visible)
            loader.active = true
    }

    // Destroying the content of an open popup together with the window crashes at exit.
    Component.onDestruction: loader.source = ""

    states: [
        State {
            name: "shown"
            PropertyChanges { root.visible: true; root.opacity: 1; root.scale: 1 }
        },
        State {
            name: "hidden"
            PropertyChanges { root.visible: false; root.opacity: 0; root.scale: 0.6 }
        }
    ]
    transitions: [
        Transition {
            to: "shown"
            SequentialAnimation {
                PropertyAction { property: "visible" }
                ParallelAnimation {
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
                    NumberAnimation { property: "scale"; from: 0.2; to: 1; duration: 400; easing.type: Easing.OutBack }
                }
            }
        },
        Transition {
            to: "hidden"
            SequentialAnimation {
                ParallelAnimation {
                    NumberAnimation { property: "opacity"; to: 0; duration: 150 }
                    NumberAnimation { property: "scale"; to: 0.6; duration: 250 }
                }
                PropertyAction { property: "visible" }
            }
        }
    ]

    // Dims the whole window beneath and swallows its clicks and wheel.
    Rectangle {
        parent: root.parent
        anchors.fill: parent
        z: root.z - 0.01
        visible: root.visible
        opacity: root.opacity
        color: "#80000000"
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: (wheel) => { wheel.accepted = true }
        }
    }

    contentItem: Rectangle {
        radius: 12
        color: root.backColor

        Loader {
            id: loader
            anchors.fill: parent
            active: false
            asynchronous: true
            visible: status === Loader.Ready
            opacity: 0
            onLoaded: {
                root.contentLoaded()
                fadeIn.start()
            }
            SequentialAnimation {
                id: fadeIn
                PropertyAction { target: loader; property: "layer.enabled"; value: true }
                NumberAnimation { target: loader; property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutQuad }
                PropertyAction { target: loader; property: "layer.enabled"; value: false }
            }
        }

        SharinganSpinner {
            objectName: "spinner"
            anchors.centerIn: parent
            radius: 20
            useCircle: true
            visible: loader.status !== Loader.Ready
        }

        CloseButton {
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.rightMargin: 16
            anchors.topMargin: 16
            onClicked: root.close()
        }
    }
}

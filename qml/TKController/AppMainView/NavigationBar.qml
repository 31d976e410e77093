import QtQuick
import QtQuick.Controls.Basic
import Common
import ruvaka.rqframework
import TKController
import TKController.Window

// The bar across the top: title, the DEMO mark while offline, and the mode button.
Rectangle {
    id: root

    readonly property bool detailMode: TKApplication.soundSettingsMode === "detail"
    property bool modeButtonVisible: true
    readonly property color barColor: d.barColor
    readonly property alias modeButton: modeButton
    readonly property alias modeConfirmWindow: modeConfirmWindow

    implicitHeight: 44 + RQScreen.safeAreaTopMargin
    color: d.stripColor

    QtObject {
        id: d
        readonly property string mode: TKApplication.soundSettingsMode
        readonly property bool simple: mode === "simple"
        property color barColor: simple ? "#ffffff" : "#000000"
        property color stripColor: simple ? "#a0a0a0" : "#000000"
        property color titleColor: simple ? "#000000" : "#ffffff"
        property string lastMode: mode
        property bool animate: false
        onModeChanged: {
            // Only changes between the two real modes animate.
            animate = lastMode !== "none" && mode !== "none"
            lastMode = mode
        }
        Behavior on barColor { enabled: d.animate; ColorAnimation { duration: 100 } }
        Behavior on stripColor { enabled: d.animate; ColorAnimation { duration: 100 } }
        Behavior on titleColor { enabled: d.animate; ColorAnimation { duration: 100 } }
    }

    // A click on the bar ends any text entry elsewhere.
    MouseArea {
        anchors.fill: parent
        onPressed: (m) => { root.forceActiveFocus(); m.accepted = false }
    }

    Rectangle {
        id: bar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 44
        color: d.barColor

        Text {
            id: title
            objectName: "title"
            anchors.centerIn: parent
            text: "TK46"
            font.family: TKStyle.current.text.font.family
            font.pixelSize: 23
            font.bold: true
            color: d.titleColor
        }
        Rectangle {
            objectName: "demoMark"
            anchors.right: title.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 18
            radius: 3
            color: "transparent"
            border.width: 1
            border.color: d.titleColor
            visible: !TK46ConnectionWatcher.online
            Text {
                anchors.centerIn: parent
                text: "DEMO"
                font.family: TKStyle.current.text.font.family
                font.pixelSize: 10
                color: d.titleColor
            }
        }

        Button {
            id: modeButton
            objectName: "modeButton"
            readonly property real shownX: bar.width - width
            width: 78 + RQScreen.safeAreaRightMargin
            height: 30
            anchors.verticalCenter: parent.verticalCenter
            x: root.modeButtonVisible ? shownX : bar.width
            enabled: !slide.running
            checkable: false
            focusPolicy: Qt.NoFocus
            opacity: down ? 0.6 : 1
            Behavior on x { NumberAnimation { id: slide; duration: 500; easing.type: Easing.OutQuint } }
            Keys.onSpacePressed: (e) => e.accepted = true

            onClicked: {
                if (!root.detailMode) {
                    TKApplication.soundSettingsMode = "detail"
                    return
                }
                modeConfirmWindow.launch().then(function () {
                    modeConfirmWindow.close()
                    TKApplication.soundSettingsMode = "simple"
                }, function () {
                    modeConfirmWindow.close()
                })
            }

            background: Canvas {
                id: face
                readonly property color fill: d.simple ? "#000000" : "#ffffff"
                readonly property bool detail: root.detailMode
                onFillChanged: requestPaint()
                onDetailChanged: requestPaint()
                onWidthChanged: requestPaint()
                onPaint: {
                    var ctx = getContext("2d")
                    ctx.reset()
                    ctx.fillStyle = fill
                    ctx.beginPath()
                    if (detail) {
                        var r = height / 2
                        ctx.moveTo(r, 0)
                        ctx.lineTo(width, 0)
                        ctx.lineTo(width, height)
                        ctx.lineTo(r, height)
                        ctx.arc(r, r, r, Math.PI / 2, Math.PI * 1.5)
                    } else {
                        var cut = height * 0.3
                        ctx.moveTo(8 + cut, 0)
                        ctx.lineTo(width, 0)
                        ctx.lineTo(width, height)
                        ctx.lineTo(8, height)
                        ctx.lineTo(8, cut)
                    }
                    ctx.closePath()
                    ctx.fill()
                }
            }
            contentItem: Item {
                readonly property color ink: d.simple ? "#ffffff" : "#000000"
                Text {
                    anchors.right: arrow.left
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.detailMode ? "Simple" : "Detail"
                    horizontalAlignment: Text.AlignRight
                    font.family: TKStyle.current.text.font.family
                    font.pixelSize: 13
                    color: parent.ink
                }
                Canvas {
                    id: arrow
                    readonly property color ink: parent.ink
                    width: 7
                    height: 8
                    anchors.right: parent.right
                    anchors.rightMargin: 8 + RQScreen.safeAreaRightMargin - modeButton.rightPadding
                    anchors.verticalCenter: parent.verticalCenter
                    onInkChanged: requestPaint()
                    onPaint: {
                        var ctx = getContext("2d")
                        ctx.reset()
                        ctx.fillStyle = ink
                        ctx.beginPath()
                        ctx.moveTo(0, 0)
                        ctx.lineTo(width, height / 2)
                        ctx.lineTo(0, height)
                        ctx.closePath()
                        ctx.fill()
                    }
                }
            }
        }
    }

    ConfirmWindow {
        id: modeConfirmWindow
        titleText: qsTr("CH1 and FX1 settings will be changed. Is it OK?")
    }
}

import QtQuick
import "SoundPadLogic.js" as SoundPadLogic
import QtQuick.Controls.Basic
import Common
import ruvaka.rqframework
import TKController
import TKController.Overlay as Overlay
import TKController.Shell
import "qrc:/QuickGadget/Shapes"

// The six pads with their names, colours and meters, and while a mixer is connected, what each
// pad is doing. A click selects a pad; a marker under the grid points at the selected one.
Item {
    id: root

    property int selectedPadIndex: 0
    property PadStatusWatcher statusWatcher: null
    readonly property bool online: TK46ConnectionWatcher.online
    readonly property alias padRepeater: pads
    // The synchroniser's word on each pad, read again whenever it reports one or the mixer's
    // pads move. Looked up once, on completion.
    property QtObject synchronizer: null
    property int stepRevision: 0

    implicitWidth: grid.width
    implicitHeight: title.height + grid.height + 12 + marker.height

    function selectPad(index) {
        selectedPadIndex = index
    }

    Item {
        id: title
        width: parent.width
        height: 40
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "SOUND PAD"
            color: "#ffffff"
            font.family: TKStyle.current.text.font.family
            font.pixelSize: 18
            font.bold: true
        }
    }

    ButtonGroup { id: padGroup; exclusive: true }

    Connections {
        target: root.synchronizer
        ignoreUnknownSignals: true
        function onPadAlertSignal() { root.stepRevision += 1 }
    }

    Grid {
        id: grid
        objectName: "padGrid"
        anchors.top: title.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        columns: 3
        rows: 2
        spacing: 25

        Repeater {
            id: pads
            model: 6
            Item {
                id: cell
                required property int index
                readonly property alias button: pad
                readonly property var watcher: root.statusWatcher
                readonly property bool transferring: root.online && watcher !== null
                    && (watcher.downloading || watcher.uploading) && watcher.activePadIndex === index
                readonly property bool recordingPad: root.online && watcher !== null
                    && (watcher.deviceStatus === SoundPadLogic.RecArming
                        || watcher.deviceStatus === SoundPadLogic.Previewing
                        || watcher.deviceStatus === SoundPadLogic.Recording)
                    && watcher.activePadIndex === index
                readonly property bool playingPad: root.online && watcher !== null && watcher.playing
                    && (watcher.activePadIndexBits & (1 << index)) !== 0
                readonly property bool outOfStep: root.online && root.synchronizer !== null
                    && (root.stepRevision, watcher === null || watcher.deviceStatus >= 0)
                    && !root.synchronizer.padInStep(index)
                width: pad.width + 6 + meter.width
                height: pad.height

                RQIndexParamHandler {
                    id: colorHandler
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: PadParamTable.colorParam(cell.index)
                }
                RQTextParamHandler {
                    id: nameHandler
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: PadParamTable.nameParam(cell.index)
                }

                PadButton {
                    id: pad
                    objectName: "pad" + cell.index
                    width: 90
                    height: 90
                    checkable: true
                    checked: root.selectedPadIndex === cell.index
                    ButtonGroup.group: padGroup
                    color: TKControllerStyle.current.colors.padColors[PadParamTable.colorName(colorHandler.current)]
                    onClicked: root.selectPad(cell.index)

                    Rectangle {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: parent.height * 0.47
                        radius: 5
                        color: Qt.rgba(0, 0, 0, 0.4)
                        // Square top corners over the rounded bottom ones.
                        Rectangle {
                            width: parent.width
                            height: parent.radius
                            color: parent.color
                        }
                        Text {
                            objectName: "padName"
                            anchors.fill: parent
                            anchors.margins: 4
                            text: nameHandler.text
                            color: "#ffffff"
                            font.family: TKStyle.current.text.font.family
                            font.pixelSize: 16
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }

                    Item {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        height: parent.height * 0.53

                        Text {
                            objectName: "padOutOfStep"
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: 6
                            visible: cell.outOfStep && !cell.transferring
                            text: "!"
                            color: "#ffcc00"
                            font.family: TKStyle.current.text.font.family
                            font.pixelSize: 18
                            font.bold: true
                        }
                        TransferProgressIndicator {
                            objectName: "padProgress"
                            anchors.centerIn: parent
                            width: 30
                            height: 30
                            shown: cell.transferring
                            sourceProgress: root.statusWatcher ? root.statusWatcher.progress : 0
                        }
                        RecLamp {
                            objectName: "padRecLamp"
                            x: 8
                            y: 8
                            visible: cell.recordingPad
                        }
                        Overlay.BusyIndicator {
                            objectName: "padPlaying"
                            anchors.centerIn: parent
                            width: 34
                            height: 30
                            color: "transparent"
                            type: Overlay.BusyIndicator.Type.MusicWave
                            opacity: cell.playingPad ? 1 : 0
                            visible: opacity > 0
                            Behavior on opacity { NumberAnimation { duration: 500 } }
                        }
                    }
                }

                TKLevelMeter {
                    id: meter
                    anchors.left: pad.right
                    anchors.leftMargin: 6
                    anchors.verticalCenter: pad.verticalCenter
                    width: 8
                    height: pad.height
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    meterID: PadParamTable.meterID(cell.index)
                    updateTimer: TimerPool.meterTimerDefault
                }
            }
        }
    }

    Triangle {
        id: marker
        objectName: "selectionMarker"
        property bool animated: false
        // The count makes the binding look again once the pads exist.
        readonly property Item target: pads.count === 6 && root.selectedPadIndex >= 0 && root.selectedPadIndex < 6
                                       ? pads.itemAt(root.selectedPadIndex) : null
        width: 35
        height: 12
        y: grid.y + grid.height + 12
        x: target ? grid.x + target.x + 45 - width / 2 : 0
        visible: target !== null
        color: "#ffffff"
        Behavior on x {
            enabled: marker.animated
            NumberAnimation { duration: 100; easing.type: Easing.OutCubic }
        }
    }

    // Jumps rather than slides when the area appears or is laid out anew.
    function placeMarkerNow() {
        marker.animated = false
        Qt.callLater(function () { marker.animated = true })
    }
    onVisibleChanged: placeMarkerNow()
    onWidthChanged: placeMarkerNow()
    Component.onCompleted: {
        synchronizer = AppServices.service("AudioSampleSynchronizerAPI")
        placeMarkerNow()
    }
}

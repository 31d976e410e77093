import QtQuick
import "SoundPadLogic.js" as SoundPadLogic
import QtQuick.Layouts
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Common
import ruvaka.rqframework
import QuickToolkit 1.0
import QuickGadget 1.0
import AudioKit 1.0
import SoundPadIO 1.0 as SoundPadIO
import TKController
import TKController.Shell
import TKController.Window
import TKController.DebugPanel
import TKController.DetailMode.DetailView
import TKController.Overlay as Overlays

// The selected pad's settings: its name and colour, a picture of its sound that opens the
// sound edit window, its playback mode, level and effect send.
Item {
    id: root

    property int selectedPadIndex: -1
    readonly property string deviceID: TK46ConnectionWatcher.currentDeviceID
    readonly property bool online: TK46ConnectionWatcher.online
    readonly property bool soundDataLoading: d.loading
    readonly property bool soundEditEnabled: !soundDataLoading && (!online || watcher.idle)
    readonly property alias thumbnail: thumbnail
    readonly property alias soundEditWindow: soundEditWindow
    readonly property alias playbackMode: playbackMode
    readonly property alias waveformArea: waveformArea
    readonly property alias renameWindow: renameWindow
    readonly property alias colorSelector: colorSelector

    // Reads the selected pad's sound from the store and draws its peaks; the peaks are found on
    // a worker thread. A pad selected meanwhile drops the answer.
    function loadSoundPad() {
        var index = selectedPadIndex
        var store = AppServices.service("PadSoundDataList")
        d.loading = true
        if (!store) {
            thumbnail.samples = null
            d.loading = false
            return
        }
        var request = ++d.request
        try {
            var data = store.fetch(PadParamTable.pad(index))
            var clip = SoundPadIO.Utils.toClip(data)
            var view = NewSampleView.fromClip(clip)
            // Kept until the answer arrives, so that the worker never reads a collected view.
            d.pending = { clip: clip, view: view }
            QuickConcurrent.run(PeakExtractor, "extractFromSampleView(AudioKit::SampleView*, int, int, int, int)",
                                [view, 0, clip.frameCount * clip.channelCount, Math.max(1, clip.channelCount), 5000],
                                function (error, peaks) {
                                    if (request !== d.request)
                                        return
                                    d.pending = null
                                    if (error)
                                        console.warn("[PadDetailSettingsArea] peaks of pad", index + 1, "failed:", error)
                                    else
                                        thumbnail.samples = peaks
                                    d.loading = false
                                })
        } catch (e) {
            console.warn("[PadDetailSettingsArea] sound of pad", index + 1, "could not be read:", e)
            d.pending = null
            d.loading = false
        }
    }

    onSelectedPadIndexChanged: loadSoundPad()
    Component.onCompleted: loadSoundPad()

    QtObject {
        id: d
        property bool loading: false
        property int request: 0
        property var pending: null
    }

    Connections {
        target: AppServices.service("PadSoundDataList")
        ignoreUnknownSignals: true
        function onListChanged(index) {
            if (index === PadParamTable.pad(root.selectedPadIndex))
                root.loadSoundPad()
        }
    }

    PadStatusWatcher { id: watcher }

    RQTextParamHandler {
        id: nameHandler
        deviceID: root.deviceID
        paramID: PadParamTable.nameParam(root.selectedPadIndex)
    }
    RQIndexParamHandler {
        id: colorHandler
        deviceID: root.deviceID
        paramID: PadParamTable.colorParam(root.selectedPadIndex)
    }
    RQIndexParamHandler {
        id: holdHandler
        deviceID: root.deviceID
        paramID: PadParamTable.holdParam(root.selectedPadIndex)
    }
    RQIndexParamHandler {
        id: playModeHandler
        deviceID: root.deviceID
        paramID: PadParamTable.playModeParam(root.selectedPadIndex)
    }

    readonly property int pad: PadParamTable.pad(selectedPadIndex)
    readonly property bool padTransferring: online && (watcher.downloading || watcher.uploading)
                                            && watcher.activePadIndex === pad
    readonly property bool padRecording: online && watcher.activePadIndex === pad
        && (watcher.deviceStatus === SoundPadLogic.RecArming || watcher.deviceStatus === SoundPadLogic.Previewing
            || watcher.deviceStatus === SoundPadLogic.Recording)
    readonly property bool mixerBusy: online && [SoundPadLogic.Reloading, SoundPadLogic.Loading, SoundPadLogic.Saving,
                                                 SoundPadLogic.UpdateingCache, SoundPadLogic.Uninitialize]
                                                .indexOf(watcher.deviceStatus) >= 0
    readonly property bool padPlaying: online && watcher.playing && (watcher.activePadIndexBits & (1 << pad)) !== 0

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        RowLayout {
            spacing: 15
            AbstractButton {
                id: nameButton
                objectName: "nameButton"
                Layout.preferredWidth: 200
                Layout.preferredHeight: 33
                focusPolicy: Qt.NoFocus
                background: Rectangle {
                    radius: 5
                    color: nameButton.down ? "#20ffffff" : "transparent"
                    border.width: 1
                    border.color: "#ffffff"
                }
                contentItem: Text {
                    leftPadding: 10
                    rightPadding: 10
                    text: nameHandler.text !== "" ? nameHandler.text : "Pad Name"
                    opacity: nameHandler.text !== "" ? 1 : 0.5
                    color: "#ffffff"
                    font.family: TKStyle.current.text.font.family
                    font.pixelSize: 16
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    renameWindow.initialText = nameHandler.text
                    renameWindow.launch().then(function (text) {
                        nameHandler.text = text
                    }, function () {})
                }
            }
            PadColorSelector {
                id: colorSelector
                objectName: "colorSelector"
                currentIndex: colorHandler.current
                onActivated: (index) => colorHandler.setCurrent(index)
            }
        }

        Rectangle {
            id: waveformArea
            objectName: "waveformArea"
            Layout.fillWidth: true
            Layout.preferredHeight: 110
            color: "#27282C"
            border.width: 2
            border.color: "#404145"
            radius: 2
            scale: waveformMouse.pressed && root.soundEditEnabled ? 0.99 : 1
            Behavior on scale { NumberAnimation { duration: 100 } }

            ThumbnailWaveform {
                id: thumbnail
                objectName: "thumbnail"
                anchors.fill: parent
                anchors.margins: 10
                barStep: 3
                barWidth: 2
                waveColor: "#ffffff"
            }
            Image {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 6
                width: 20
                height: 20
                sourceSize: Qt.size(40, 40)
                source: TKIcon.tinted("qrc:/TKController/icon_launch.svg", "white")
            }
            MouseArea {
                id: waveformMouse
                anchors.fill: parent
                onClicked: {
                    if (root.soundEditEnabled)
                        root.openSoundEditWindow()
                }
            }

            Overlays.BaseLoadingOverlay {
                id: busyCover
                objectName: "busyCover"
                anchors.fill: parent
                radius: 2
                visible: !root.soundEditEnabled

                TransferProgressIndicator {
                    objectName: "detailProgress"
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -10
                    width: 44
                    height: 44
                    shown: root.padTransferring
                    sourceProgress: watcher.progress
                    text: watcher.downloading ? "Downloading" : watcher.uploading ? "Uploading" : "Syncing"
                }
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    visible: root.padRecording
                    RecLamp { anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: "REC"
                        color: "#ffffff"
                        font.family: TKStyle.current.text.font.family
                        font.pixelSize: 16
                        font.bold: true
                    }
                }
                Overlays.BusyIndicator {
                    objectName: "detailBusy"
                    anchors.centerIn: parent
                    width: 50
                    height: 44
                    visible: root.mixerBusy || root.padPlaying
                    type: root.padPlaying ? Overlays.BusyIndicator.Type.MusicWave
                                          : Overlays.BusyIndicator.Type.LineSpinner
                }
            }
        }

        RowLayout {
            spacing: 20
            Text {
                text: "Playback Mode"
                color: "#ffffff"
                font.family: TKStyle.current.text.font.family
                font.pixelSize: 16
            }
            TKSegmentedControl {
                id: playbackMode
                objectName: "playbackMode"
                Layout.preferredWidth: 300
                model: SoundPadLogic.playbackChoices.map(function (c) { return c.name })
                readonly property int shownChoice: SoundPadLogic.playbackChoice(holdHandler.current, playModeHandler.current)
                currentIndex: shownChoice
                onActivated: (index) => {
                    var c = SoundPadLogic.playbackChoices[index]
                    // Hold first: a mixer then never plays a loop it would hold.
                    holdHandler.setCurrent(c.hold)
                    playModeHandler.setCurrent(c.playMode)
                    currentIndex = Qt.binding(function () { return playbackMode.shownChoice })
                }
            }
        }

        DetailParameterControl {
            objectName: "levelControl"
            Layout.fillWidth: true
            Layout.maximumWidth: 300
            titleText: "LEVEL"
            paramID: PadParamTable.levelParam(root.selectedPadIndex)
        }
        DetailParameterControl {
            objectName: "sendControl"
            Layout.fillWidth: true
            Layout.maximumWidth: 300
            titleText: "FX Send"
            paramID: PadParamTable.sendLevelParam(root.selectedPadIndex)
        }
        Item { Layout.fillHeight: true }
    }

    function openSoundEditWindow() {
        // The window's overlay exists only once this area is in a window.
        soundEditWindow.parent = T.Overlay.overlay
        soundEditWindow.targetPadIndex = pad
        soundEditWindow.padColorIndex = colorHandler.current
        soundEditWindow.open()
    }

    RenameWindow {
        id: renameWindow
        objectName: "padRenameWindow"
        maximumLength: 10
    }

    SoundEditWindow {
        id: soundEditWindow
        objectName: "soundEditWindow"
        onUploadCompleated: root.loadSoundPad()
    }

    FloatingPanel {
        objectName: "padSettingsPanel"
        title: "Pad Settings"
        width: 400
        initialX: 50
        initialY: 50
        visible: TKApplication.developerMode && TKApplication.developerControls.padSettings && root.visible
        body: ColumnLayout {
            spacing: 12
            TKSwitch {
                text: "REVSND_ONF"
                deviceID: root.deviceID
                paramID: PadParamTable.sendOnParam(root.selectedPadIndex)
            }
            DetailParameterControl {
                Layout.fillWidth: true
                titleText: "START_ADRS"
                paramID: PadParamTable.startAddressParam(root.selectedPadIndex)
            }
            DetailParameterControl {
                Layout.fillWidth: true
                titleText: "END_ADRS"
                paramID: PadParamTable.endAddressParam(root.selectedPadIndex)
            }
            TKSwitch {
                text: "HOLD"
                deviceID: root.deviceID
                paramID: PadParamTable.holdParam(root.selectedPadIndex)
            }
            RowLayout {
                spacing: 12
                Text {
                    text: "PLAY_MODE"
                    color: "#ffffff"
                    font: TKStyle.current.text.font
                }
                TKSegmentedControl {
                    Layout.fillWidth: true
                    deviceID: root.deviceID
                    paramID: PadParamTable.playModeParam(root.selectedPadIndex)
                    model: ["One Shot", "Loop"]
                }
            }
        }
    }
}

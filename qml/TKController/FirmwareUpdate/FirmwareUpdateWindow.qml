import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQml.StateMachine as DSM
import Common
import ruvaka.rqframework
import TKController
import "FirmwareUpdateLogic.js" as FirmwareUpdateLogic

// The mixer's firmware versions against the built-in update, the START of an update and its
// course across the mixer's restarts, and its outcome. Opened and closed as a popup; it
// closes only through its own buttons, and never while an update runs.
BasicModal {
    id: root

    // The window's phase: "Unconfigured", "ReadyToUpdate", "Updating", "Completed", "Failed",
    // "Retrying"; empty while closed.
    readonly property string phase: d.phase
    readonly property bool firmwareOld: d.firmwareOld
    readonly property alias updater: updater
    readonly property string statusText: FirmwareUpdateLogic.statusText(
        d.phase, updater.available, d.firmwareOld,
        d.phase === "Failed" ? d.failedMessage : updater.updateStatusMessage, d.deviceLost)
    readonly property bool progressIndeterminate: FirmwareUpdateLogic.indeterminate(
        d.phase, updater.available, updater.updateStatusMessage)
    readonly property real progressValue: d.progress
    // How long a running update may go without a sign of life (the mixer coming or going, a
    // new status, the bar moving) before it counts as lost: longer than the updater's
    // longest waits (61 s for a restarting mixer's first answer, 60 s for a sector) and
    // than a returning mixer's time to say it never reached its loader.
    property int deviceLostTimeout: 90000
    property int unconfiguredTimeout: 3000
    property int retryDelay: 1000

    width: 582
    height: 334
    leftPadding: 70
    rightPadding: 70
    topPadding: 30
    bottomPadding: 30
    closePolicy: Popup.NoAutoClose

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
            NumberAnimation { property: "scale"; from: 0.2; to: 1; duration: 400; easing.type: Easing.OutBack }
        }
    }
    exit: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; to: 0; duration: 150 }
            NumberAnimation { property: "scale"; to: 0.6; duration: 250 }
        }
    }

    RQFirmwareUpdater {
        id: updater
        deviceID: ""
        onUpdateVersionChanged: d.versions = updater.updateVersion
        onUpdatingChanged: {
            d.publishUpdating()
            d.alive()
        }
        onUpdateStatusMessageChanged: d.alive()
        onAvailableChanged: d.alive()
    }

    QtObject {
        id: d
        property string phase: ""
        property var versions: ({})
        readonly property bool firmwareOld: FirmwareUpdateLogic.firmwareOld(versions)
        property real progress: 0
        property bool deviceLost: false
        // The updater's sentence when the update failed, kept while the mixer moves on.
        property string failedMessage: ""
        onProgressChanged: alive()

        // While the window follows an update the main view must not take the mixer's
        // restarts for new connections, also while the mixer is away between them. Once
        // the window has told an outcome the update is over for the program, even when
        // the updater still counts itself busy (one given up as stuck).
        function publishUpdating() {
            TKApplication.firmwareUpdating = phase === "Updating"
                || (updater.updating && phase !== "Failed" && phase !== "Completed")
        }
        onPhaseChanged: publishUpdating()

        // Something happened in a running update: it is not stuck.
        function alive() {
            if (updateWatchdog.running)
                updateWatchdog.restart()
        }

        function copyProgress() {
            var p = updater.updateProgress
            if (p >= 0)
                d.progress = Math.min(1, p)
        }
    }

    // A running update gave no sign of life for too long.
    signal deviceLostTimedOut()

    onVisibleChanged: {
        if (visible) {
            d.deviceLost = false
            machine.running = true
        } else {
            machine.running = false
            d.phase = ""
            updater.deviceID = ""
        }
    }

    DSM.StateMachine {
        id: machine
        initialState: unconfigured
        running: false

        DSM.State {
            id: unconfigured
            onEntered: {
                d.phase = "Unconfigured"
                updater.deviceID = Qt.binding(function () { return TK46ConnectionWatcher.currentDeviceID })
                d.copyProgress()
            }
            DSM.SignalTransition {
                targetState: readyToUpdate
                signal: updater.updateAvailableChanged
                guard: updater.updateAvailable && root.firmwareOld
            }
            DSM.TimeoutTransition {
                targetState: completed
                timeout: root.unconfiguredTimeout
            }
            DSM.SignalTransition {
                targetState: completed
                signal: updater.updateAvailableChanged
                guard: updater.updateAvailable && !root.firmwareOld
            }
            DSM.SignalTransition {
                targetState: completed
                signal: updater.updateStatusMessageChanged
                guard: FirmwareUpdateLogic.endsWaiting(updater.updateStatusMessage)
            }
            DSM.SignalTransition {
                targetState: completed
                signal: updater.availableChanged
                guard: !updater.available
            }
        }
        DSM.State {
            id: readyToUpdate
            onEntered: d.phase = "ReadyToUpdate"
            DSM.SignalTransition {
                targetState: updating
                signal: updater.updatingChanged
                guard: updater.updating
            }
            // START can be refused at once (the mixer went, the data is damaged): say so
            // rather than wait for an update that never runs.
            DSM.SignalTransition {
                targetState: failed
                signal: updater.updateFinished
                guard: result === RQFirmwareUpdater.UpdateFail
            }
            DSM.SignalTransition {
                targetState: completed
                signal: updater.updateFinished
                guard: result !== RQFirmwareUpdater.UpdateFail
            }
        }
        DSM.State {
            id: updating
            onEntered: {
                d.deviceLost = false
                d.phase = "Updating"
            }
            DSM.SignalTransition {
                targetState: completed
                signal: updater.updateFinished
                guard: result === RQFirmwareUpdater.UpdateSuccess
            }
            DSM.SignalTransition {
                targetState: failed
                signal: updater.updateFinished
                guard: result === RQFirmwareUpdater.UpdateFail
            }
            DSM.SignalTransition {
                targetState: failed
                signal: root.deviceLostTimedOut
            }
        }
        DSM.State {
            id: failed
            onEntered: {
                d.failedMessage = updater.updateStatusMessage
                d.phase = "Failed"
            }
            DSM.SignalTransition {
                targetState: retrying
                signal: retryButton.clicked
            }
            // The mixer's loader took the update up again by itself (plugged in again while
            // it still waited in update mode): follow it to its real end.
            DSM.SignalTransition {
                targetState: updating
                signal: updater.updatingChanged
                guard: updater.updating
            }
        }
        DSM.State {
            id: retrying
            onEntered: {
                d.phase = "Retrying"
                d.deviceLost = false
                updater.deviceID = ""
            }
            DSM.TimeoutTransition {
                targetState: unconfigured
                timeout: root.retryDelay
            }
        }
        DSM.FinalState {
            id: completed
            onEntered: d.phase = "Completed"
        }
    }

    // An update that neither moves nor ends: a mixer that left for its restart and has not
    // come back, or one that stays on the line and no longer answers. Every sign of life
    // starts the wait again.
    Timer {
        id: updateWatchdog
        interval: root.deviceLostTimeout
        running: d.phase === "Updating"
        onTriggered: {
            d.deviceLost = !updater.available
            FirmwareUpdateService.abandonUpdate()
            root.deviceLostTimedOut()
        }
    }

    Timer {
        interval: 500
        repeat: true
        running: updater.updating && root.visible
        onTriggered: d.copyProgress()
    }

    contentItem: ColumnLayout {
        spacing: 0

        HeaderText {
            objectName: "titleText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Firmware Version"
        }

        GridLayout {
            objectName: "versionGrid"
            Layout.topMargin: 22
            Layout.alignment: Qt.AlignHCenter
            columns: 3
            columnSpacing: 10
            rowSpacing: 8
            Repeater {
                model: FirmwareUpdateLogic.areas
                delegate: BodyText {
                    required property var modelData
                    required property int index
                    Layout.row: index
                    Layout.column: 0
                    Layout.minimumWidth: 90
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.NoWrap
                    text: modelData.label
                }
            }
            Repeater {
                model: FirmwareUpdateLogic.areas
                delegate: BodyText {
                    required property int index
                    Layout.row: index
                    Layout.column: 1
                    wrapMode: Text.NoWrap
                    text: ":"
                }
            }
            Repeater {
                model: FirmwareUpdateLogic.areas
                delegate: BodyText {
                    required property var modelData
                    required property int index
                    objectName: "version" + modelData.label
                    Layout.row: index
                    Layout.column: 2
                    Layout.minimumWidth: 150
                    wrapMode: Text.NoWrap
                    text: FirmwareUpdateLogic.versionText(d.versions, modelData)
                }
            }
        }

        BodyText {
            objectName: "statusText"
            Layout.fillWidth: true
            Layout.topMargin: 18
            horizontalAlignment: Text.AlignHCenter
            text: root.statusText
        }

        Item {
            Layout.fillHeight: true
            Layout.fillWidth: true
        }

        Rectangle {
            id: bar
            objectName: "progressBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 15
            radius: 3
            color: "#262626"
            clip: true
            visible: d.phase === "ReadyToUpdate" || d.phase === "Updating" || d.phase === "Retrying"
            readonly property bool indeterminate: root.progressIndeterminate

            Rectangle {
                objectName: "progressFill"
                height: parent.height
                radius: parent.radius
                color: "#2f9bea"
                visible: !bar.indeterminate
                width: Math.round(parent.width * Math.max(0, Math.min(1, d.progress)))
            }
            Rectangle {
                id: sweep
                objectName: "progressSweep"
                height: parent.height
                width: Math.round(parent.width * 0.3)
                radius: parent.radius
                color: "#2f9bea"
                visible: bar.indeterminate
                NumberAnimation on x {
                    running: bar.visible && bar.indeterminate
                    loops: Animation.Infinite
                    from: -sweep.width
                    to: bar.width
                    duration: 3000
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 22
            spacing: 12
            BasicButton {
                objectName: "okButton"
                focusPolicy: Qt.NoFocus
                text: "OK"
                Layout.preferredWidth: 120
                visible: d.phase === "Completed"
                onClicked: root.close()
            }
            BasicButton {
                id: startButton
                objectName: "startButton"
                focusPolicy: Qt.NoFocus
                text: "START"
                Layout.preferredWidth: 120
                visible: d.phase === "ReadyToUpdate" || d.phase === "Updating"
                enabled: d.phase === "ReadyToUpdate"
                onClicked: updater.update()
            }
            BasicButton {
                id: retryButton
                objectName: "retryButton"
                focusPolicy: Qt.NoFocus
                text: "Retry"
                Layout.preferredWidth: 120
                visible: d.phase === "Failed"
            }
            BasicButton {
                objectName: "cancelButton"
                focusPolicy: Qt.NoFocus
                text: "CANCEL"
                Layout.preferredWidth: 120
                visible: d.phase === "ReadyToUpdate" || d.phase === "Updating" || d.phase === "Failed"
                enabled: d.phase === "ReadyToUpdate" || d.phase === "Failed"
                onClicked: root.close()
            }
        }
    }
}

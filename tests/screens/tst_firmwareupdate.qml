import QtQuick
import QtTest
import ruvaka.rqframework
import TKController
import TKController.FirmwareUpdate

// The firmware window's decisions, its state machine over the fake updater, and the
// launcher that opens it.
Item {
    id: top
    width: 800
    height: 600

    readonly property var oldMain: ({ currentMainVersion: "V1.00", targetMainVersion: "V2.00" })

    Component {
        id: windowComponent
        FirmwareUpdateWindow {}
    }
    Component {
        id: launcherComponent
        FirmwareUpdateWindowLauncher {}
    }
    QtObject {
        id: apiStandIn
        property int cleared: 0
        function clearUpdate() { cleared += 1 }
    }

    TestCase {
        name: "FirmwareUpdateLogic"

        function test_firmwareOld_data() {
            return [
                { tag: "older main", versions: top.oldMain, old: true },
                { tag: "equal", versions: { currentMainVersion: "V2.00", targetMainVersion: "V2.00" }, old: false },
                { tag: "newer main", versions: { currentMainVersion: "V3.00", targetMainVersion: "V2.00" }, old: false },
                { tag: "two-digit major is newer", versions: { currentMainVersion: "V9.00", targetMainVersion: "V10.00" }, old: true },
                { tag: "two-digit major running", versions: { currentMainVersion: "V10.00", targetMainVersion: "V9.00" }, old: false },
                { tag: "minor decides", versions: { currentMainVersion: "V2.9", targetMainVersion: "V2.10" }, old: true },
                { tag: "lower-case mixer text", versions: { currentMainVersion: "v1.00", targetMainVersion: "V2.00" }, old: true },
                { tag: "no current version", versions: { targetMainVersion: "V2.00" }, old: false },
                { tag: "no target", versions: { currentMainVersion: "V1.00" }, old: false },
                { tag: "one older, one newer", versions: { currentMainVersion: "V1.00", targetMainVersion: "V2.00",
                                                           currentBootVersion: "V3.00", targetBootVersion: "V2.00" }, old: false },
                { tag: "one older, one equal", versions: { currentMainVersion: "V1.00", targetMainVersion: "V2.00",
                                                           currentSoundPadVersion: "V2.00", targetSoundPadVersion: "V2.00" }, old: true },
                { tag: "empty map", versions: {}, old: false },
            ]
        }
        function test_firmwareOld(data) {
            compare(FirmwareUpdateLogic.firmwareOld(data.versions), data.old)
        }

        function test_versionText_data() {
            var main = FirmwareUpdateLogic.areas[1]
            return [
                { tag: "both", versions: top.oldMain, area: main, text: "V1.00 → V2.00" },
                { tag: "current only", versions: { currentMainVersion: "V1.00" }, area: main, text: "V1.00" },
                { tag: "target only", versions: { targetMainVersion: "V2.00" }, area: main, text: " → V2.00" },
                { tag: "neither", versions: top.oldMain, area: FirmwareUpdateLogic.areas[0], text: "" },
            ]
        }
        function test_versionText(data) {
            compare(FirmwareUpdateLogic.versionText(data.versions, data.area), data.text)
        }

        // statusText(phase, available, old, message, deviceLost)
        function test_statusText_data() {
            var lost = "Device is not detected. Please check the connection."
            return [
                { tag: "retrying", args: ["Retrying", true, true, "Executing...", false], text: "Retrying..." },
                { tag: "ready", args: ["ReadyToUpdate", true, true, "", false], text: "Ready." },
                { tag: "completed, no device", args: ["Completed", false, false, "", false], text: lost },
                { tag: "completed, damaged data", args: ["Completed", true, false, "Update data is damaged.", false],
                  text: "Update data is damaged." },
                { tag: "completed, not old", args: ["Completed", true, false, "Ready.", false], text: "Already updated." },
                { tag: "completed, still old", args: ["Completed", true, true, "Executing...", false], text: "Executing..." },
                { tag: "failed", args: ["Failed", true, true, "Executing...", false], text: "Update failed." },
                { tag: "failed, device lost", args: ["Failed", false, true, "", true], text: lost },
                { tag: "failed, not run", args: ["Failed", true, true, FirmwareUpdateLogic.notRunText, false],
                  text: FirmwareUpdateLogic.notRunText },
                { tag: "updating", args: ["Updating", true, true, "Executing...", false], text: "Executing..." },
                { tag: "updating, mixer away", args: ["Updating", false, true, "", false], text: "Rebooting..." },
            ]
        }
        function test_statusText(data) {
            var a = data.args
            compare(FirmwareUpdateLogic.statusText(a[0], a[1], a[2], a[3], a[4]), data.text)
        }
    }

    TestCase {
        name: "FirmwareUpdateWindow"
        when: windowShown

        function init() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true, 30000)
            FirmwareUpdateService.updaterApi = apiStandIn
            apiStandIn.cleared = 0
            TKApplication.firmwareUpdating = false
        }

        function openWindow() {
            var w = createTemporaryObject(windowComponent, top)
            w.open()
            tryCompare(w, "opened", true, 30000)
            return w
        }

        function child(w, name) {
            return findChild(w.contentItem, name)
        }

        // Which footer buttons show, and which of those take a click.
        function buttons(w) {
            var shown = []
            var names = ["okButton", "startButton", "retryButton", "cancelButton"]
            for (var i = 0; i < names.length; ++i) {
                var b = child(w, names[i])
                if (b.visible)
                    shown.push(names[i].replace("Button", "") + (b.enabled ? "" : "(off)"))
            }
            return shown.join(" ")
        }

        // Where the window settles once bound to the mixer's updater, with the status line
        // and the buttons it shows there.
        function test_settles_data() {
            var lost = "Device is not detected. Please check the connection."
            return [
                { tag: "older firmware", online: true, versions: top.oldMain, available: true, status: "Ready.",
                  phase: "ReadyToUpdate", text: "Ready.", buttons: "start cancel" },
                { tag: "equal firmware", online: true, available: false, status: "Already updated.",
                  versions: { currentMainVersion: "V2.00", targetMainVersion: "V2.00" },
                  phase: "Completed", text: "Already updated.", buttons: "ok" },
                { tag: "newer firmware", online: true, available: true, status: "Ready.",
                  versions: { currentMainVersion: "V10.00", targetMainVersion: "V9.00" },
                  phase: "Completed", text: "Already updated.", buttons: "ok" },
                { tag: "damaged update data", online: true, versions: {}, available: false,
                  status: "Update data is damaged.", phase: "Completed", text: "Update data is damaged.", buttons: "ok" },
                { tag: "no mixer", online: false, phase: "Completed", text: lost, buttons: "ok" },
                { tag: "mixer says nothing: gives up after a while", online: true, versions: top.oldMain,
                  available: false, status: "", phase: "Completed", text: "", buttons: "ok" },
            ]
        }
        function test_settles(data) {
            if (!data.online) {
                world.setOnline(false)
                tryCompare(TK46ConnectionWatcher, "online", false, 30000)
            } else {
                world.setFirmware(data.versions, data.available, data.status)
            }
            var w = openWindow()
            tryCompare(w, "phase", data.phase, 30000)
            compare(w.statusText, data.text)
            compare(buttons(w), data.buttons)
            compare(child(w, "progressBar").visible, data.phase === "ReadyToUpdate")
            if (data.phase === "Completed") {
                mouseClick(child(w, "okButton"))
                tryCompare(w, "visible", false, 30000)
                compare(w.updater.deviceID, "", "the updater lets go of the mixer when the window closes")
            }
        }

        function test_versionRowsFollowTheUpdater() {
            world.setFirmware({ currentMainVersion: "V1.00", targetMainVersion: "V2.00", currentBootVersion: "V1.10" },
                              true, "Ready.")
            var w = openWindow()
            tryCompare(w, "phase", "ReadyToUpdate", 30000)
            compare(child(w, "versionMain").text, "V1.00 → V2.00")
            compare(child(w, "versionBoot").text, "V1.10")
            compare(child(w, "versionSoundpad").text, "")
            world.setFirmware({ currentMainVersion: "V1.50", targetMainVersion: "V2.00" }, true, "Ready.")
            compare(child(w, "versionMain").text, "V1.50 → V2.00")
        }

        function startUpdate() {
            world.setFirmware(top.oldMain, true, "Ready.")
            var w = openWindow()
            tryCompare(w, "phase", "ReadyToUpdate", 30000)
            mouseClick(child(w, "startButton"))
            tryCompare(w, "phase", "Updating", 30000)
            return w
        }

        function test_updateRunsToSuccess() {
            var w = startUpdate()
            compare(buttons(w), "start(off) cancel(off)", "nothing to press while the update runs")
            verify(TKApplication.firmwareUpdating)
            world.setFirmwareStatus("Rebooting...")
            verify(w.progressIndeterminate)
            verify(child(w, "progressSweep").visible)
            world.setFirmwareStatus("Executing...")
            world.setFirmwareProgress(0.4)
            verify(!w.progressIndeterminate)
            tryCompare(w, "progressValue", 0.4, 30000, "the bar follows the polled progress")
            compare(w.statusText, "Executing...")
            world.finishFirmwareUpdate(RQFirmwareUpdater.UpdateSuccess)
            tryCompare(w, "phase", "Completed", 30000)
            compare(buttons(w), "ok")
            verify(!TKApplication.firmwareUpdating)
        }

        function test_failureThenRetryBindsTheMixerAgain() {
            var w = startUpdate()
            world.finishFirmwareUpdate(RQFirmwareUpdater.UpdateFail)
            tryCompare(w, "phase", "Failed", 30000)
            compare(w.statusText, "Update failed.")
            compare(buttons(w), "retry cancel")
            verify(!TKApplication.firmwareUpdating)
            mouseClick(child(w, "retryButton"))
            compare(w.phase, "Retrying")
            compare(w.statusText, "Retrying...")
            compare(w.updater.deviceID, "")
            verify(w.progressIndeterminate)
            verify(child(w, "progressBar").visible)
            tryCompare(w, "phase", "ReadyToUpdate", 30000)
            compare(w.updater.deviceID, TK46ConnectionWatcher.currentDeviceID)
        }

        function test_failedWindowCanBeClosedAndOpensAfresh() {
            var w = startUpdate()
            world.finishFirmwareUpdate(RQFirmwareUpdater.UpdateFail)
            tryCompare(w, "phase", "Failed", 30000)
            mouseClick(child(w, "cancelButton"))
            tryCompare(w, "visible", false, 30000)
            compare(w.phase, "")
            w.open()
            tryCompare(w, "phase", "ReadyToUpdate", 30000)
        }

        function test_refusedStartIsReported() {
            world.setFirmware(top.oldMain, true, "Ready.")
            var w = openWindow()
            tryCompare(w, "phase", "ReadyToUpdate", 30000)
            world.finishFirmwareUpdate(RQFirmwareUpdater.UpdateFail)
            tryCompare(w, "phase", "Failed", 30000)
        }

        function test_mixerThatNeverComesBackFailsTheUpdate() {
            var w = startUpdate()
            // A guard no busy machine outlasts while the absence is looked at, then a short one.
            w.deviceLostTimeout = 600000
            world.setOnline(false)
            tryCompare(TK46ConnectionWatcher, "online", false, 30000)
            verify(TKApplication.firmwareUpdating, "the mixer's absence is part of the update")
            compare(w.statusText, "Rebooting...")
            w.deviceLostTimeout = 1
            tryCompare(w, "phase", "Failed", 30000)
            compare(w.statusText, "Device is not detected. Please check the connection.")
            compare(apiStandIn.cleared, 1, "the update is forgotten")
            verify(!TKApplication.firmwareUpdating)
        }

        // The mixer goes and comes back while the update runs; however the updater goes on,
        // the window ends with a button to press and the program no longer held by it.
        function test_mixerBackWithinTheGuardEndsWithAWayOut_data() {
            return [
                { tag: "the update completes", result: RQFirmwareUpdater.UpdateSuccess, status: "",
                  phase: "Completed", text: "Already updated.", buttons: "ok", cleared: 0 },
                { tag: "it never ran", result: RQFirmwareUpdater.UpdateFail, status: FirmwareUpdateLogic.notRunText,
                  phase: "Failed", text: FirmwareUpdateLogic.notRunText, buttons: "retry cancel", cleared: 0 },
                { tag: "the updater says nothing more", result: -1, status: "",
                  phase: "Failed", text: "Update failed.", buttons: "retry cancel", cleared: 1 },
            ]
        }
        function test_mixerBackWithinTheGuardEndsWithAWayOut(data) {
            var w = startUpdate()
            w.deviceLostTimeout = 600000
            world.setOnline(false)
            tryCompare(TK46ConnectionWatcher, "online", false, 30000)
            world.setOnline(true)
            tryCompare(TK46ConnectionWatcher, "online", true, 30000)
            compare(w.phase, "Updating", "the mixer came back in time")
            verify(TKApplication.firmwareUpdating)
            compare(apiStandIn.cleared, 0)
            if (data.result < 0) {
                // Stuck with the mixer on the line: the watchdog gives the update up.
                w.deviceLostTimeout = 300
                world.setFirmwareStatus("Executing...")
            } else {
                if (data.status !== "")
                    world.setFirmwareStatus(data.status)
                if (data.result === RQFirmwareUpdater.UpdateSuccess)
                    world.setFirmware({ currentMainVersion: "V2.00", targetMainVersion: "V2.00" }, false,
                                      "Already updated.")
                world.finishFirmwareUpdate(data.result)
            }
            tryCompare(w, "phase", data.phase, 30000)
            compare(w.statusText, data.text)
            compare(buttons(w), data.buttons)
            verify(!TKApplication.firmwareUpdating)
            compare(apiStandIn.cleared, data.cleared)
        }

        // A failure was told, then the mixer's loader took the update up again by itself:
        // the window follows it to its real end.
        function test_failedUpdateThatResumesIsFollowedToItsEnd() {
            var w = startUpdate()
            world.finishFirmwareUpdate(RQFirmwareUpdater.UpdateFail)
            tryCompare(w, "phase", "Failed", 30000)
            verify(!TKApplication.firmwareUpdating)
            world.resumeFirmwareUpdate()
            world.setFirmwareStatus("Executing...")
            tryCompare(w, "phase", "Updating", 30000)
            compare(w.statusText, "Executing...")
            verify(TKApplication.firmwareUpdating)
            world.finishFirmwareUpdate(RQFirmwareUpdater.UpdateSuccess)
            tryCompare(w, "phase", "Completed", 30000)
            verify(!TKApplication.firmwareUpdating)
        }
    }

    TestCase {
        name: "FirmwareUpdateWindowLauncher"
        when: windowShown

        function init() {
            world.reset(true)
            tryCompare(TK46ConnectionWatcher, "online", true, 30000)
        }

        function test_opensItselfOnlyForOlderFirmware_data() {
            return [
                { tag: "older", versions: top.oldMain, opens: true },
                { tag: "equal", versions: { currentMainVersion: "V2.00", targetMainVersion: "V2.00" }, opens: false },
                { tag: "newer", versions: { currentMainVersion: "V10.00", targetMainVersion: "V9.00" }, opens: false },
            ]
        }
        function test_opensItselfOnlyForOlderFirmware(data) {
            var launcher = createTemporaryObject(launcherComponent, top)
            compare(FirmwareUpdateService.windowLauncher, launcher)
            world.setFirmware(data.versions, true, "Ready.")
            if (data.opens) {
                tryCompare(launcher.window, "opened", true, 30000)
                tryCompare(launcher.window, "phase", "ReadyToUpdate", 30000)
            } else {
                wait(300)
                verify(!launcher.window.visible)
            }
        }

        function test_launchOpensTheWindow() {
            var launcher = createTemporaryObject(launcherComponent, top)
            FirmwareUpdateService.windowLauncher.launch()
            tryCompare(launcher.window, "opened", true, 30000)
            tryCompare(launcher.window, "phase", "Completed", 30000)
        }
    }
}

import QtQuick
import QtTest
import TKController
import TKController.SoundPad

// The sound edit window when the mixer goes away while the window holds the sound pads' edit
// authority: the user's sound is written to the store all the same, the window says so and
// stays open with the sound. The synchroniser and the store are scripted here; the real
// synchroniser's signal on an unplug is covered by the end-to-end pad tests.
Item {
    id: top
    width: 1200
    height: 900

    QtObject {
        id: fakeSynchronizer
        signal editAuthorityLostSignal()
        property bool loseOnGet: false
        property int releases: 0
        function getEditAuthorityRequest(callback) {
            callback(null, true)
            if (loseOnGet)
                editAuthorityLostSignal()
        }
        function releaseEditAuthorityRequest(callback) {
            releases += 1
            if (callback)
                callback(null, true)
        }
        function authorityLostMessage() { return "The TK46 was disconnected." }
    }

    QtObject {
        id: fakeStore
        property var applied: []
        function apply(pad, data) {
            applied = applied.concat([pad])
            return data !== null
        }
    }

    Component {
        id: windowComponent
        SoundEditWindow {
            targetPadIndex: 2
            synchronizer: fakeSynchronizer
            padSounds: fakeStore
        }
    }

    TestCase {
        name: "SoundEditAuthorityLoss"
        when: windowShown

        function initTestCase() {
            world.reset(false)
        }

        function init() {
            fakeStore.applied = []
            fakeSynchronizer.releases = 0
        }

        function test_sendOutcome_data() {
            return [
                { tag: "the mixer stays", lost: false },
                { tag: "the mixer goes while the window holds the authority", lost: true },
            ]
        }

        function test_sendOutcome(data) {
            var window = createTemporaryObject(windowComponent, top)
            window.open()
            tryCompare(window, "opened", true, 20000)
            window.importFile(world.writeTestWave("authority.wav", 1))
            tryCompare(window.editor, "available", true, 60000)
            fakeSynchronizer.loseOnGet = data.lost
            window.sendToTK()
            tryCompare(window, "sending", false, 60000)
            compare(fakeStore.applied, [2])
            compare(fakeSynchronizer.releases, 1)
            if (data.lost) {
                tryCompare(window.alertWindow, "visible", true, 20000)
                compare(window.alertWindow.titleText, "The TK46 was disconnected.")
                verify(window.visible)
                verify(window.editor.available)
            } else {
                tryCompare(window, "visible", false, 20000)
                verify(!window.alertWindow.visible)
            }
        }
    }
}

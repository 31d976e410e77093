import QtQuick
import QtQuick.Controls
import QtTest
import QuickToolkit
import TKController
import TKController.SoundPad
import "../screens" as Screens

// The sound edit window's file dialog is Qt's own, worked as a user does: a click on the
// picture of an empty pad goes straight to it, and "Import File" opens it again; the chosen
// file is loaded into the editor either way (the editor needs an audio output, hence here).
Item {
    id: top
    width: 1200
    height: 900

    Screens.QtFileDialogUser { id: dialogUser }

    Component {
        id: areaComponent
        PadDetailSettingsArea {
            width: 600
            height: 580
            selectedPadIndex: 0
        }
    }

    TestCase {
        name: "SoundEditRealFileDialog"
        when: windowShown

        property var area: null
        property var window: null
        property url folder

        function initTestCase() {
            world.reset(false)
            world.writeTestWave("tone-2s.wav", 2)
            folder = NewPath.fromUrl(world.writeTestWave("tone-1s.wav", 1)).parent.url
        }

        function init() {
            dialogUser.testCase = this
            area = createTemporaryObject(areaComponent, top)
            window = area.soundEditWindow
            window.settings.dialogFolderPath = folder
            tryCompare(area, "soundEditEnabled", true, 60000)
        }

        function cleanup() {
            if (window && window.visible)
                window.close()
            tryCompare(window, "visible", false, 60000)
        }

        function loadedFrames() {
            return window.editor.available && !window.editor.loading && window.editor.clip
                ? window.editor.clip.frameCount : 0
        }

        function openOnEmptyPad(file) {
            mouseClick(area.waveformArea)
            tryCompare(window, "opened", true, 60000)
            dialogUser.pickAndAccept(file)
            tryVerify(function () { return window.edited && loadedFrames() === 48000 }, 90000,
                      "the one-second tone is in the editor")
            verify(!window.alertWindow.opened)
        }

        function test_emptyPadPictureOpensTheDialog() {
            openOnEmptyPad("tone-1s.wav")
        }

        function test_importFileOpensTheDialog() {
            openOnEmptyPad("tone-1s.wav")
            mouseClick(window.importButton)
            dialogUser.pickAndAccept("tone-2s.wav")
            tryVerify(function () { return loadedFrames() === 96000 }, 90000, "the two-second tone is in the editor")
            verify(!window.alertWindow.opened)
        }
    }
}

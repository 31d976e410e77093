import QtQuick
import QtQuick.Layouts
import QtCore
import QtMultimedia
import Common as C
import ruvaka.rqframework
import PermissionUtility
import QuickToolkit
import TKController
import TKController.ImagePool
import TKController.Menu
import TKController.Window
import "qrc:/TKController/Utils/device-utils.js" as DeviceUtils

// The wizard's content: the illustration on the left, the step's text and controls on the
// right, and the page controller that leads from one step to the next.
Item {
    id: root

    // Whether the computer's default input and output are the mixer's.
    property var matchInput: DeviceUtils.matchTKStreamingInput
    property var matchOutput: DeviceUtils.matchTKCh3Ch4Output
    property url recordingFolder: StandardPaths.writableLocation(StandardPaths.AppDataLocation) + "/temp/snd-check"
    readonly property url recordingFile: recordingFolder + "/clip.wav"

    // Developer switches.
    property bool showNextAlways: false
    // "default", "osx", "windows" or "skip": the page after the welcome page.
    property string driverSettingsPage: "default"
    property bool editingImage: false

    readonly property QtObject currentPage: d.currentPage
    readonly property alias pageModel: pageModel
    readonly property alias session: session
    readonly property alias imagePool: pool
    readonly property alias mediaDevices: devices
    readonly property alias permissionAlert: permissionAlert
    readonly property alias nextButton: nextButton
    readonly property alias controlButton: controlButton
    readonly property alias imageFocusView: imageFocusView
    readonly property alias inputMeter: inputMeter
    readonly property alias inputSelect: inputSelect
    readonly property var pages: ({
        welcome: welcome, driverSettingsMacOS: driverSettingsMacOS,
        driverSettingsWindows: driverSettingsWindows, check1: check1, comboGain: comboGain,
        headsetGain: headsetGain, retryGain: retryGain, check3: check3, check4: check4,
        check5: check5, check6: check6, check7: check7
    })

    signal closed()

    function setPage(page) {
        if (!page)
            return
        var previous = d.currentPage
        if (previous && previous.content)
            previous.content.state = ""
        page.entered(previous)
        if (page.release.length > 0)
            pool.release.apply(pool, Array.prototype.slice.call(page.release))
        var wanted = Array.prototype.slice.call(page.preload)
        if (page.imageView.image)
            wanted.unshift(page.imageView.image)
        // The pool holds pictures only while the wizard shows; showing it sets the page again.
        if (wanted.length > 0 && root.visible)
            pool.load.apply(pool, wanted)
        imageFocusView.transitionEnabled = page.imageView.transitionEnabled
        d.currentPage = page
        animation.begin(page.animStateSequence)
    }

    function next() {
        var page = d.currentPage
        if (!page)
            return
        if (page.finalPage) {
            root.closed()
            return
        }
        setPage(page.next())
    }

    function reset() {
        session.stop()
        setPage(welcome)
    }

    // The page after the welcome page, or null to stay.
    function welcomeNext() {
        if (!permission.requestAudioAccess()) {
            permissionAlert.launch().then(function () { permission.openMicrophoneSettings() })
            return null
        }
        switch (root.driverSettingsPage) {
        case "windows": return driverSettingsWindows
        case "osx": return driverSettingsMacOS
        case "skip": return check1
        }
        if (Qt.platform.os === "ios")
            return check1
        if (!root.matchOutput(devices.defaultAudioOutput) || !root.matchInput(devices.defaultAudioInput))
            return Qt.platform.os === "osx" ? driverSettingsMacOS : driverSettingsWindows
        return check1
    }

    function gainPage() {
        return inputSelect.current !== 0 ? headsetGain : comboGain
    }

    onVisibleChanged: reset()
    Component.onCompleted: {
        NewPath.fromUrl(recordingFolder).mkdir()
        reset()
    }

    QtObject {
        id: d
        property QtObject currentPage: null
        readonly property bool recordMode: currentPage !== null && currentPage.recordMode.enabled
        readonly property bool playMode: currentPage !== null && currentPage.playMode.enabled
        readonly property bool nextEnabled: {
            if (!currentPage || root.showNextAlways)
                return true
            if (currentPage.recordMode.enabled)
                return session.state === "state_RecordFinished"
            var content = currentPage.content
            if (content && content.nextEnabled !== undefined)
                return content.nextEnabled
            return true
        }
    }

    PermissionAccessor {
        id: permission
    }

    MediaDevices {
        id: devices
    }

    C.RQIndexParamHandler {
        id: inputSelect
        deviceID: TK46ConnectionWatcher.currentDeviceID
        paramID: RQParamID.MIC1_INPUT_SELECT
        // The microphone moved between the combo jack and the headset jack mid-step.
        onCurrentChanged: {
            if (d.currentPage === comboGain || d.currentPage === headsetGain)
                root.setPage(retryGain)
        }
    }

    SoundCheckRecordingSession {
        id: session
        currentPage: d.currentPage
        recordingFile: root.recordingFile

        function stop() {
            if (state === "state_Recording" || state === "state_Playing")
                control()
        }
    }

    // Steps through the states of the page's content every 5 s while the wizard shows.
    Timer {
        id: animation
        property var sequence: []
        property int index: 0
        interval: 5000
        repeat: true
        running: root.visible && sequence.length > 0 && !root.editingImage
        onRunningChanged: {
            if (running) {
                index = 0
                apply()
            }
        }
        onTriggered: {
            index = (index + 1) % sequence.length
            apply()
        }
        function apply() {
            if (d.currentPage && d.currentPage.content && sequence.length > 0)
                d.currentPage.content.state = sequence[index]
        }
        function begin(states) {
            sequence = states ? states : []
            index = 0
            if (running) {
                restart()
                apply()
            }
        }
    }

    ImagePool {
        id: pool
        active: root.visible
        AsyncImage { id: picture0; objectName: "TK46_SoundTest_0"; sourceSize.height: 1024; targetSource: "qrc:/TKController/SoundCheck/TK46_SoundTest_0.svg" }
        AsyncImage { id: picture1; objectName: "TK46_SoundTest_1"; sourceSize.height: 1024; targetSource: "qrc:/TKController/SoundCheck/TK46_SoundTest_1.svg" }
        AsyncImage { id: picture3; objectName: "TK46_SoundTest_3"; sourceSize.height: 1024; targetSource: "qrc:/TKController/SoundCheck/TK46_SoundTest_3.svg" }
        AsyncImage { id: picture4; objectName: "TK46_SoundTest_4"; sourceSize.height: 1024; targetSource: "qrc:/TKController/SoundCheck/TK46_SoundTest_4.svg" }
        AsyncImage { id: picture5; objectName: "TK46_SoundTest_5"; sourceSize.height: 1024; targetSource: "qrc:/TKController/SoundCheck/TK46_SoundTest_5.svg" }
        AsyncImage { id: picture6; objectName: "TK46_SoundTest_6"; sourceSize.height: 1024; targetSource: "qrc:/TKController/SoundCheck/TK46_SoundTest_6.svg" }
        AsyncImage { id: comboPicture; objectName: "tk46_combo_mic_gain_tuning"; sourceSize.height: 1024; targetSource: "qrc:/TKController/SoundCheck/tk46_combo_mic_gain_tuning.svg" }
        AsyncImage { id: headsetPicture; objectName: "tk46_headset_mic_gain_tuning"; sourceSize.height: 1024; targetSource: "qrc:/TKController/SoundCheck/tk46_headset_mic_gain_tuning.svg" }
    }

    SoundCheckPageModel {
        id: pageModel

        SoundCheckPage {
            id: welcome
            objectName: "welcome"
            description: QT_TR_NOOP("sound-check-welcome")
            imageView { enabled: true; x: 676; y: 520; scale: 0.25; image: picture0 }
            next: function () { return root.welcomeNext() }
        }
        SoundCheckPage {
            id: driverSettingsMacOS
            objectName: "driverSettingsMacOS"
            imageView.enabled: true
            animStateSequence: ["page-1", "page-2", "page-3", "page-4", "page-5", "page-6"]
            content: DriverSettingsMacOS {
                parent: contentArea
                anchors.fill: parent
                visible: d.currentPage === driverSettingsMacOS
                page: driverSettingsMacOS
                current: visible && root.visible
                matchInput: root.matchInput
                matchOutput: root.matchOutput
                mediaDevices: devices
                showNextAlways: root.showNextAlways
            }
            next: function () { return check1 }
        }
        SoundCheckPage {
            id: driverSettingsWindows
            objectName: "driverSettingsWindows"
            imageView.enabled: true
            animStateSequence: ["page-0", "page-1-1", "page-1-2", "page-1-3", "page-2-1", "page-2-2", "page-2-3"]
            content: DriverSettingsWindows {
                parent: contentArea
                anchors.fill: parent
                visible: d.currentPage === driverSettingsWindows
                page: driverSettingsWindows
                current: visible && root.visible
                matchInput: root.matchInput
                matchOutput: root.matchOutput
                mediaDevices: devices
                showNextAlways: root.showNextAlways
            }
            next: function () { return check1 }
        }
        SoundCheckPage {
            id: check1
            objectName: "check1"
            description: QT_TR_NOOP("set-fader-to-bold-line")
            imageView { enabled: true; x: 360; y: 645; scale: 0.6; image: picture1 }
            // The gain picture of the next page, ready before it is needed.
            preload: [inputSelect.current !== 0 ? headsetPicture : comboPicture]
            next: function () { return root.gainPage() }
        }
        SoundCheckPage {
            id: comboGain
            objectName: "comboGain"
            description: QT_TR_NOOP("turn-gain-knob")
            imageView { enabled: true; x: 360; y: 262; scale: 0.6; image: comboPicture }
            preload: [picture3]
            next: function () { return check3 }
        }
        SoundCheckPage {
            id: headsetGain
            objectName: "headsetGain"
            description: QT_TR_NOOP("choose-gain")
            imageView { enabled: true; x: 360; y: 262; scale: 0.6; image: headsetPicture }
            preload: [picture3]
            content: Rectangle {
                parent: contentArea
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: headsetGainRow.implicitHeight + 16
                visible: d.currentPage === headsetGain
                radius: 4
                color: TKControllerStyle.current.colors.soundCheckBgSecondary
                TableRowSegmented {
                    id: headsetGainRow
                    objectName: "headsetGainRow"
                    anchors.fill: parent
                    anchors.margins: 8
                    backgorundColor: "transparent"
                    text: "HEADSET MIC Gain"
                    // Index 0 is "High"; laid out right to left, so "Low" comes first.
                    segmentedControl.model: ["High", "Mid", "Low"]
                    segmentedControl.layoutDirection: Qt.RightToLeft
                    segmentedControl.deviceID: TK46ConnectionWatcher.currentDeviceID
                    segmentedControl.paramID: RQParamID.MIC1_HEADSET_GAIN
                }
            }
            next: function () { return check3 }
        }
        SoundCheckPage {
            id: retryGain
            objectName: "retryGain"
            description: QT_TR_NOOP("retry-gain-settings")
            imageView { enabled: true; x: 1133; y: 234; scale: 0.6; image: comboPicture }
            // Shows the connection the user had before the change.
            onEntered: (previousPage) => {
                imageView.image = previousPage === headsetGain ? headsetPicture : comboPicture
            }
            next: function () { return root.gainPage() }
        }
        SoundCheckPage {
            id: check3
            objectName: "check3"
            description: QT_TR_NOOP("adjust-level-fader")
            imageView { enabled: true; x: 360; y: 645; scale: 0.6; image: picture3 }
            inputMeter.enabled: true
            next: function () { return check4 }
        }
        SoundCheckPage {
            id: check4
            objectName: "check4"
            description: QT_TR_NOOP("record-your-voice")
            recordMode.enabled: true
            preload: [picture4]
            next: function () { return check5 }
        }
        SoundCheckPage {
            id: check5
            objectName: "check5"
            description: QT_TR_NOOP("assign-usb-channel")
            imageView { enabled: true; x: 655; y: 234; scale: 0.6; image: picture4; transitionEnabled: false }
            preload: [picture5]
            next: function () { return check6 }
        }
        SoundCheckPage {
            id: check6
            objectName: "check6"
            description: QT_TR_NOOP("set-level-fader-to-bold-line")
            imageView { enabled: true; x: 655; y: 645; scale: 0.6; image: picture5 }
            preload: [picture6]
            next: function () { return check7 }
        }
        SoundCheckPage {
            id: check7
            objectName: "check7"
            finalPage: true
            description: QT_TR_NOOP("adjust-volume")
            imageView { enabled: true; x: 1118; y: 331; scale: 0.6; image: picture6 }
            playMode.enabled: true
        }
    }

    // The illustration, or while recording the progress ring.
    Item {
        id: leftPane
        objectName: "leftPane"
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: rightPane.left }

        ImageFocusView {
            id: imageFocusView
            objectName: "imageFocusView"
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height) - 48
            height: width
            visible: !d.recordMode && d.currentPage !== null && d.currentPage.imageView.enabled
            backgroundColor: TKControllerStyle.current.colors.soundCheckBgPrimary
            image: d.currentPage ? d.currentPage.imageView.image : null
            focusX: d.currentPage ? d.currentPage.imageView.x : 0
            focusY: d.currentPage ? d.currentPage.imageView.y : 0
            focusScale: d.currentPage ? d.currentPage.imageView.scale : 1
        }

        ColumnLayout {
            objectName: "recordPane"
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 24
            visible: d.recordMode
            HeadingText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Record your own voice.")
            }
            RecordingIndicator {
                objectName: "recordingIndicator"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 220
                Layout.preferredHeight: 220
                progress: session.progress
            }
        }
    }

    // The step's text, its controls and the way on.
    Item {
        id: rightPane
        objectName: "rightPane"
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: height

        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 24
            // Clear of the window's close button.
            anchors.rightMargin: 56
            anchors.topMargin: 56
            anchors.bottomMargin: 24
            spacing: 20

            DescriptionText {
                objectName: "descriptionText"
                Layout.fillWidth: true
                visible: text !== ""
                text: d.currentPage && d.currentPage.description !== "" ? qsTr(d.currentPage.description) : ""
            }

            Item {
                id: contentArea
                objectName: "contentArea"
                Layout.fillWidth: true
                Layout.fillHeight: true

                Column {
                    anchors.centerIn: parent
                    spacing: 24
                    BasicButton {
                        id: controlButton
                        objectName: "controlButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 140
                        height: 50
                        visible: d.recordMode || d.playMode
                        text: session.controlTextTranslated
                        onClicked: session.control()
                    }
                    SoundTestInputMeter {
                        id: inputMeter
                        objectName: "inputMeter"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 230
                        height: 42
                        visible: d.currentPage !== null && d.currentPage.inputMeter.enabled
                    }
                }
            }

            NextButton {
                id: nextButton
                objectName: "nextButton"
                Layout.fillWidth: true
                enabled: d.nextEnabled
                text: d.currentPage && d.currentPage.finalPage ? qsTr("CLOSE") : qsTr("NEXT >>")
                onClicked: root.next()
            }
        }
    }

    AlertWindow {
        id: permissionAlert
        objectName: "microphonePermissionAlert"
        titleText: qsTr("Access to the microphone is not allowed")
        descriptionText: qsTr("Please allow access to the microphone from the settings screen.")
    }

    SoundCheckDeveloperPanels {
        anchors.fill: parent
        main: root
        visible: TKApplication.developerMode && TKApplication.developerControls.soundCheck && root.visible
    }
}

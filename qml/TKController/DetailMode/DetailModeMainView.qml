import QtQuick
import QtQuick.Layouts
import Common
import ruvaka.rqframework
import TKController
import TKController.Shell
import TKController.DetailMode.DetailView
import TKController.DebugPanel

// The whole signal flow at a glance: both microphone channels with their effect sends, the
// stereo inputs, the streaming output and the monitor mix.
Rectangle {
    id: root

    readonly property alias ch1: ch1
    readonly property alias ch2: ch2
    readonly property alias fx1: fx1
    readonly property alias fx2: fx2
    readonly property alias rightColumn: rightColumn
    readonly property alias channelPopup: channelPopup
    readonly property alias duckerPopup: duckerPopup
    readonly property alias maximizerPopup: maximizerPopup
    readonly property alias monitorMixPopup: monitorMixPopup

    color: "#292d30"

    function sendScreenView() {
        AppServices.call("FirebaseAnalytics", "sendScreenViewEvent",
                         [AppServices.enumValue("FirebaseAnalytics", "Detail"), false])
    }
    onVisibleChanged: {
        if (visible)
            sendScreenView()
    }
    Component.onCompleted: {
        if (visible)
            sendScreenView()
    }

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 11
        anchors.leftMargin: 33
        anchors.rightMargin: 30
        anchors.bottomMargin: 11 + RQScreen.safeAreaBottomMargin
        spacing: 0

        // The channel columns give way (to 324.5 in the 1018-wide window) so that the right
        // column keeps its 245.
        ColumnLayout {
            objectName: "ch1Column"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 340
            spacing: 8
            ChannelOverviewView {
                id: ch1
                objectName: "ch1Tile"
                channel: 1
                onGateOpenButtonClicked: channelPopup.openWith(channel, ChannelDetailView.ContentType.GATE)
                onCompOpenButtonClicked: channelPopup.openWith(channel, ChannelDetailView.ContentType.COMP)
                onEqOpenButtonClicked: channelPopup.openWith(channel, ChannelDetailView.ContentType.EQ)
                onVoiceChangerOpenButtonClicked: channelPopup.openWith(channel, ChannelDetailView.ContentType.VoiceChanger)
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            FXOverviewView {
                id: fx1
                objectName: "fx1Tile"
                channel: 1
                onFxOpenButtonClicked: channelPopup.openWith(channel, ChannelDetailView.ContentType.FX)
                Layout.fillWidth: true
            }
        }
        Item { Layout.preferredWidth: 35 }
        ColumnLayout {
            objectName: "ch2Column"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 340
            spacing: 8
            ChannelOverviewView {
                id: ch2
                objectName: "ch2Tile"
                channel: 2
                onGateOpenButtonClicked: channelPopup.openWith(channel, ChannelDetailView.ContentType.GATE)
                onCompOpenButtonClicked: channelPopup.openWith(channel, ChannelDetailView.ContentType.COMP)
                onEqOpenButtonClicked: channelPopup.openWith(channel, ChannelDetailView.ContentType.EQ)
                onAmpOpenButtonClicked: channelPopup.openWith(channel, ChannelDetailView.ContentType.AMP)
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            FXOverviewView {
                id: fx2
                objectName: "fx2Tile"
                channel: 2
                onFxOpenButtonClicked: channelPopup.openWith(channel, ChannelDetailView.ContentType.FX)
                Layout.fillWidth: true
            }
        }
        Item { Layout.preferredWidth: 26 }
        ColumnLayout {
            id: rightColumn
            objectName: "rightColumn"
            Layout.alignment: Qt.AlignTop
            Layout.minimumWidth: 245
            Layout.preferredWidth: 245
            Layout.fillHeight: true
            Layout.bottomMargin: 40
            spacing: 8
            DuckerOverviewView {
                objectName: "ducker34Tile"
                channelType: DuckerOverviewView.ChannelType.CH34
                // The tile's and the view's pair enumerations count alike.
                onDuckerOpenButtonClicked: duckerPopup.openWith(channelType)
                Layout.fillWidth: true
            }
            DuckerOverviewView {
                objectName: "ducker56Tile"
                channelType: DuckerOverviewView.ChannelType.CH56
                // The tile's and the view's pair enumerations count alike.
                onDuckerOpenButtonClicked: duckerPopup.openWith(channelType)
                Layout.fillWidth: true
            }
            DuckerOverviewView {
                objectName: "ducker78Tile"
                channelType: DuckerOverviewView.ChannelType.CH78
                // The tile's and the view's pair enumerations count alike.
                onDuckerOpenButtonClicked: duckerPopup.openWith(channelType)
                Layout.fillWidth: true
            }
            StreamingOverviewView {
                objectName: "streamingTile"
                onMaximizerOpenButtonClicked: maximizerPopup.open()
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            MonitorOverviewView {
                objectName: "monitorMixTile"
                onMonitorMixOpenButtonClicked: monitorMixPopup.open()
                Layout.fillWidth: true
                Layout.topMargin: -5
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                TKText {
                    id: monitorOutLabel
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    state: String(TKText.AlertCheckboxTitle)
                    text: "MONITOR\nOUT"
                    lineHeight: 0.9
                }
                TKDropdownList {
                    anchors.left: monitorOutLabel.right
                    anchors.leftMargin: 13
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 8
                    deviceID: TK46ConnectionWatcher.currentDeviceID
                    paramID: RQParamID.MONIOUT_SELECT
                    model: ["MIX", "MONITOR 1", "MONITOR 2", "AUX", "STREAMING"]
                    backgroundColor: root.color
                }
            }
            Item { Layout.preferredHeight: 21 }
        }
    }

    // Each detail view's document is compiled the first time its popup opens.
    DetailPopup {
        id: channelPopup
        objectName: "channelPopup"
        source: "qrc:/TKController/DetailMode/DetailView/ChannelDetailView.qml"
    }
    DetailPopup {
        id: duckerPopup
        objectName: "duckerPopup"
        source: "qrc:/TKController/DetailMode/DetailView/DuckerDetailView.qml"
        hasContentType: false
    }
    DetailPopup {
        id: maximizerPopup
        objectName: "maximizerPopup"
        source: "qrc:/TKController/DetailMode/DetailView/StreamingDetailView.qml"
        hasChannel: false
        hasContentType: false
    }
    DetailPopup {
        id: monitorMixPopup
        objectName: "monitorMixPopup"
        source: "qrc:/TKController/DetailMode/DetailView/MonitorMixDetailView.qml"
        hasChannel: false
        hasContentType: false
    }

    // Developer mode: the mix output's source, which the tiles do not show.
    FloatingPanel {
        objectName: "detailModeMainViewPanel"
        title: "Detail Mode Main View"
        width: 400
        initialX: 50
        initialY: 50
        visible: TKApplication.developerMode && TKApplication.developerControls.detailModeMainView && root.visible
        body: RowLayout {
            spacing: 12
            Text {
                text: "MAINOUT_SELECT"
                color: "#ffffff"
                font: TKStyle.current.text.font
            }
            TKDropdownList {
                Layout.fillWidth: true
                deviceID: TK46ConnectionWatcher.currentDeviceID
                paramID: RQParamID.MAINOUT_SELECT
                model: ["MIX", "MONITOR 1", "MONITOR 2", "AUX", "STREAMING"]
            }
        }
    }
}

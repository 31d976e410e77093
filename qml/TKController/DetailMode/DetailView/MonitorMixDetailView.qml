import QtQuick
import QtQuick.Layouts
import Common
import ruvaka.rqframework
import TKController
import TKController.DetailMode

// The two monitor mixes: six send faders each with pre/post and mute, and buttons that set
// every send of the shown monitor at once.
Item {
    id: root
    objectName: "monitorMixPage"

    // "Monitor1" or "Monitor2".
    property string currentMonitor: "Monitor1"
    readonly property string deviceID: TK46ConnectionWatcher.currentDeviceID
    readonly property var strips: [s0, s1, s2, s3, s4, s5]

    signal allNominal()
    signal dupMix()
    signal allPre()
    signal allPost()

    function updateMeter() { outMeter.updateMeter() }

    readonly property var ids: currentMonitor === "Monitor2" ? [
        { label: "CH 1", level: RQParamID.MONITOR2_MIC1_LEVEL, point: RQParamID.MONITOR2_MIC1_SEND_POINT,
          mute: RQParamID.MONITOR2_MIC1_MUTE, main: RQParamID.MIC1_LEVEL },
        { label: "CH 2", level: RQParamID.MONITOR2_MIC2_LEVEL, point: RQParamID.MONITOR2_MIC2_SEND_POINT,
          mute: RQParamID.MONITOR2_MIC2_MUTE, main: RQParamID.MIC2_LEVEL },
        { label: "CH 3/4", level: RQParamID.MONITOR2_STEREO34_LEVEL, point: RQParamID.MONITOR2_STEREO34_SEND_POINT,
          mute: RQParamID.MONITOR2_STEREO34_MUTE, main: RQParamID.STEREO1_LEVEL },
        { label: "CH 5/6", level: RQParamID.MONITOR2_STEREO56_LEVEL, point: RQParamID.MONITOR2_STEREO56_SEND_POINT,
          mute: RQParamID.MONITOR2_STEREO56_MUTE, main: RQParamID.STEREO2_LEVEL },
        { label: "CH 7/8", level: RQParamID.MONITOR2_STEREO78_LEVEL, point: RQParamID.MONITOR2_STEREO78_SEND_POINT,
          mute: RQParamID.MONITOR2_STEREO78_MUTE, main: RQParamID.STEREO3_LEVEL },
        { label: "SOUND PAD", level: RQParamID.MONITOR2_SOUNDPAD_LEVEL, point: RQParamID.InvalidID,
          mute: RQParamID.MONITOR2_SOUNDPAD_MUTE, main: RQParamID.SNDPD_LEVEL }
    ] : [
        { label: "CH 1", level: RQParamID.MONITOR1_MIC1_LEVEL, point: RQParamID.MONITOR1_MIC1_SEND_POINT,
          mute: RQParamID.MONITOR1_MIC1_MUTE, main: RQParamID.MIC1_LEVEL },
        { label: "CH 2", level: RQParamID.MONITOR1_MIC2_LEVEL, point: RQParamID.MONITOR1_MIC2_SEND_POINT,
          mute: RQParamID.MONITOR1_MIC2_MUTE, main: RQParamID.MIC2_LEVEL },
        { label: "CH 3/4", level: RQParamID.MONITOR1_STEREO34_LEVEL, point: RQParamID.MONITOR1_STEREO34_SEND_POINT,
          mute: RQParamID.MONITOR1_STEREO34_MUTE, main: RQParamID.STEREO1_LEVEL },
        { label: "CH 5/6", level: RQParamID.MONITOR1_STEREO56_LEVEL, point: RQParamID.MONITOR1_STEREO56_SEND_POINT,
          mute: RQParamID.MONITOR1_STEREO56_MUTE, main: RQParamID.STEREO2_LEVEL },
        { label: "CH 7/8", level: RQParamID.MONITOR1_STEREO78_LEVEL, point: RQParamID.MONITOR1_STEREO78_SEND_POINT,
          mute: RQParamID.MONITOR1_STEREO78_MUTE, main: RQParamID.STEREO3_LEVEL },
        { label: "SOUND PAD", level: RQParamID.MONITOR1_SOUNDPAD_LEVEL, point: RQParamID.InvalidID,
          mute: RQParamID.MONITOR1_SOUNDPAD_MUTE, main: RQParamID.SNDPD_LEVEL }
    ]

    onAllNominal: strips.forEach(function (s) { s.setNominal() })
    onDupMix: {
        var online = TK46ConnectionWatcher.online
        strips.forEach(function (s) { s.dupMix(online) })
    }
    onAllPre: strips.forEach(function (s) { s.setPre(true) })
    onAllPost: strips.forEach(function (s) { s.setPre(false) })

    DetailPopupHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        titleText: "MONITOR MIX"
    }

    TKSegmentedControl {
        id: monitorSelector
        objectName: "monitorSelector"
        anchors.top: header.bottom
        x: 45
        width: 260
        model: ["MONITOR 1", "MONITOR 2"]
        currentIndex: root.currentMonitor === "Monitor2" ? 1 : 0
        onActivated: (index) => root.currentMonitor = index === 1 ? "Monitor2" : "Monitor1"
    }

    RowLayout {
        id: panes
        anchors.top: monitorSelector.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 45
        anchors.rightMargin: 45
        anchors.bottomMargin: 16
        spacing: 0

        Item {
            id: leftPane
            Layout.preferredWidth: 135
            Layout.fillHeight: true

            component ActionButton: TKToggleButtonOutline {
                checkable: false
                width: 135 - 8 - 25
                leftPadding: 4
                rightPadding: 4
            }

            ActionButton {
                id: nominalButton
                objectName: "allNominalButton"
                y: 139
                text: "ALL NOMINAL"
                onClicked: root.allNominal()
            }
            // Points at the faders' nominal dots.
            Rectangle {
                objectName: "nominalLine"
                x: nominalButton.width + 8
                y: Math.round(nominalButton.y + nominalButton.height / 2)
                width: 25
                height: 1
                color: "white"
            }
            ActionButton {
                objectName: "dupMixButton"
                anchors.top: nominalButton.bottom
                anchors.topMargin: 25
                text: "DUP.MIX"
                onClicked: root.dupMix()
            }
            Rectangle {
                id: sendPointLine
                y: leftPane.height - 148
                width: 135 - 15
                height: 1
                color: "white"
            }
            ActionButton {
                objectName: "allPreButton"
                anchors.bottom: sendPointLine.top
                anchors.bottomMargin: 12
                text: "ALL PRE"
                onClicked: root.allPre()
            }
            ActionButton {
                objectName: "allPostButton"
                anchors.top: sendPointLine.bottom
                anchors.topMargin: 12
                text: "ALL POST"
                onClicked: root.allPost()
            }
        }

        Item {
            Layout.preferredWidth: 650
            Layout.fillHeight: true
            Row {
                // Level with the nominal line of the left pane.
                y: nominalButton.y + nominalButton.height / 2 - s0.nominalY
                spacing: 46
                MonitorStrip {
                    id: s0; objectName: "strip0"; deviceID: root.deviceID; label: root.ids[0].label
                    levelID: root.ids[0].level; sendPointID: root.ids[0].point; muteID: root.ids[0].mute; mainLevelID: root.ids[0].main
                }
                MonitorStrip {
                    id: s1; objectName: "strip1"; deviceID: root.deviceID; label: root.ids[1].label
                    levelID: root.ids[1].level; sendPointID: root.ids[1].point; muteID: root.ids[1].mute; mainLevelID: root.ids[1].main
                }
                MonitorStrip {
                    id: s2; objectName: "strip2"; deviceID: root.deviceID; label: root.ids[2].label
                    levelID: root.ids[2].level; sendPointID: root.ids[2].point; muteID: root.ids[2].mute; mainLevelID: root.ids[2].main
                }
                MonitorStrip {
                    id: s3; objectName: "strip3"; deviceID: root.deviceID; label: root.ids[3].label
                    levelID: root.ids[3].level; sendPointID: root.ids[3].point; muteID: root.ids[3].mute; mainLevelID: root.ids[3].main
                }
                MonitorStrip {
                    id: s4; objectName: "strip4"; deviceID: root.deviceID; label: root.ids[4].label
                    levelID: root.ids[4].level; sendPointID: root.ids[4].point; muteID: root.ids[4].mute; mainLevelID: root.ids[4].main
                }
                MonitorStrip {
                    id: s5; objectName: "strip5"; deviceID: root.deviceID; label: root.ids[5].label
                    levelID: root.ids[5].level; sendPointID: root.ids[5].point; muteID: root.ids[5].mute; mainLevelID: root.ids[5].main
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            DetailViewLevelMeter {
                id: outMeter
                objectName: "outMeter"
                anchors.right: parent.right
                anchors.rightMargin: 36
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 200
                height: Math.min(300, parent.height - 200)
                titleText: "OUT"
                leftMeterID: root.currentMonitor === "Monitor2" ? RQMeterID.Monitor2PostL : RQMeterID.Monitor1PostL
                rightMeterID: root.currentMonitor === "Monitor2" ? RQMeterID.Monitor2PostR : RQMeterID.Monitor1PostR
            }
        }
    }
}

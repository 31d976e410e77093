import QtQuick
import Common
import TKController
import TKController.Graph

// Every graph with fixed settings, for a person to look at.
Window {
    width: 1240
    height: 1000
    visible: true
    color: "#1e1f22"
    title: "Graphs gallery"

    component Caption: Text {
        color: "#9a9da3"
        font.family: TKStyle.current.text.font.family
        font.pixelSize: 11
    }
    component Cell: Column {
        property alias caption: cap.text
        spacing: 6
        Caption { id: cap }
    }
    component Frame: Rectangle {
        color: "#16171a"
        border.color: "#1f2326"
    }

    Flow {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 22

        Cell {
            caption: "ChannelEQGraph: low shelf +6, bell -8 @500 Q2, bell +12 @1k, high shelf -5, HPF off"
            Frame {
                width: 480; height: 250
                ChannelEQGraph {
                    anchors.fill: parent
                    bandVisible: true; gridVisible: true; indexVisible: true; borderVisible: true
                    currentBandIndex: 2
                }
            }
        }
        Cell {
            caption: "ChannelCompGraph: T -20, 4:1, soft knee"
            Frame {
                width: 300; height: 250
                ChannelCompGraph { anchors.fill: parent; anchors.margins: 30; bandVisible: true; gridVisible: true }
            }
        }
        Cell {
            caption: "CompGraph without parameters (hard knee, all 0)"
            Frame {
                width: 200; height: 250
                CompGraph { anchors.fill: parent; anchors.margins: 20; bandVisible: true; borderVisible: true }
            }
        }
        Cell {
            caption: "CompanderGraph H: T -20, ratio 4, W 10 / ChannelCompanderGraph S"
            Row {
                spacing: 12
                Frame {
                    width: 260; height: 250
                    CompanderGraph {
                        anchors.fill: parent; anchors.margins: 30
                        threshold: -20; ratio: 4; widthParam: 10
                        bandVisible: true; gridVisible: true; borderVisible: true
                    }
                }
                Frame {
                    width: 260; height: 250
                    ChannelCompanderGraph {
                        anchors.fill: parent; anchors.margins: 30
                        type: "companderS"; bandVisible: true; gridVisible: true
                    }
                }
            }
        }
        Cell {
            caption: "GateGraph: T -30, range -40 / ChannelGateGraph"
            Row {
                spacing: 12
                Frame {
                    width: 260; height: 250
                    GateGraph {
                        anchors.fill: parent; anchors.margins: 30
                        threshold: -30; range: -40; bandVisible: true; gridVisible: true
                    }
                }
                Frame {
                    width: 260; height: 250
                    ChannelGateGraph { anchors.fill: parent; anchors.margins: 30; bandVisible: true; gridVisible: true }
                }
            }
        }
        Cell {
            caption: "DuckerGraph: range 0.6, attack 0.3, decay 0.5"
            Frame {
                width: 420; height: 220
                DuckerGraph { anchors.fill: parent; range: 0.6; attack: 0.3; decay: 0.5 }
            }
        }
        Cell {
            caption: "MultibandGraph: defaults"
            Frame {
                width: 340; height: 220
                MultibandGraph { anchors.fill: parent }
            }
        }
        Cell {
            caption: "ReverbGraph / DelayGraph (FX1, mid settings)"
            Row {
                spacing: 12
                ReverbGraph { width: 240; height: 120 }
                DelayGraph { width: 240; height: 120 }
            }
        }
    }
}

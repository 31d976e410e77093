import QtQuick
import QtQuick.Window
import QuickGadget 1.0
import "qrc:/QuickGadget"
import "qrc:/QuickGadget/BusyIndicators"
import "qrc:/QuickGadget/Shapes"
import "qrc:/QuickGadget/Effects"

// Every drawing item of the gadget module on one page, for a person to look at.
Window {
    width: 1000
    height: 560
    visible: true
    color: "#1e1e1e"

    function wave(count) {
        var s = []
        for (var i = 0; i < count; ++i)
            s.push(Math.sin(i / 7) * Math.exp(-i / 90) * (i % 3 === 0 ? -1 : 1))
        return s
    }

    component Caption: Text { color: "#bbbbbb"; font.pixelSize: 12 }

    Column {
        x: 20; y: 10
        spacing: 6
        Caption { text: "WaveformGeometry (bar width 3, step 5), then bar width 1" }
        WaveformGeometry {
            id: geometryWave
            width: 960; height: 60
            barWidth: 3; barStep: 5
            Component.onCompleted: setSamples(wave(190))
        }
        WaveformGeometry {
            width: 960; height: 40
            barWidth: 1; barStep: 3
            waveColor: "#e0a030"
            Component.onCompleted: setSamples(wave(320))
        }
        Caption { text: "WaveformPainted (bar width 2, step 4)" }
        WaveformPainted {
            width: 960; height: 60
            barWidth: 2; barStep: 4
            Component.onCompleted: setSamples(wave(240))
        }
        Caption { text: "TimeRuler (1 ms per pixel, start 0.26 s), TimeRuler (100 ms per pixel)" }
        TimeRuler { width: 960; height: 30; startTime: 260000 }
        TimeRuler { width: 960; height: 30; durationPerPixel: 100000; markInterval: 1000000; startTime: 55000000 }
        Caption { text: "LineSpinner, MusicWaveIndicator, PulseIndicator, SharinganSpinner (x2, useCircle)" }
        Row {
            spacing: 40
            LineSpinner { width: 40; height: 40 }
            MusicWaveIndicator { width: 40; height: 40 }
            PulseIndicator { width: 40; height: 40 }
            SharinganSpinner { radius: 20 }
            SharinganSpinner { radius: 20; useCircle: true; color: "#56a0d3" }
        }
        Caption { text: "RoundedRectangle: None, Down, Left, Up, Right, All (bordered); Triangle; RectShadow" }
        Row {
            spacing: 24
            Repeater {
                model: 6
                RoundedRectangle {
                    required property int index
                    width: 70; height: 50
                    radius: 14
                    color: "#3a6ea5"
                    cornerSide: index
                    border.width: 2
                    border.color: "#ffffff"
                }
            }
            Triangle { width: 50; height: 44; color: "#e05050" }
            Item {
                width: 90; height: 50
                RectShadow { anchors.fill: panel; radius: 6; color: "black"; steps: 6 }
                Rectangle { id: panel; anchors.centerIn: parent; width: 60; height: 36; radius: 6; color: "#dddddd" }
            }
        }
    }
}

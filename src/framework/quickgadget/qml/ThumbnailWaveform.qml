import QtQuick
import QuickToolkit 1.0
import QuickGadget 1.0
import AudioKit 1.0

// A sound's waveform reduced to as many bars as fit the width.
Item {
    id: root

    // The sound's values; the bars are its peaks.
    property PackedRealArray samples: null
    property alias waveColor: wave.waveColor
    property alias barWidth: wave.barWidth
    property alias barStep: wave.barStep
    readonly property real waveLength: wave.sampleCount * wave.barStep + wave.barWidth

    function barCount() {
        return Math.max(0, Math.floor((width - wave.barWidth) / wave.barStep) + 1)
    }

    function repaint() {
        var bars = barCount()
        if (!samples || samples.length === 0 || bars <= 0) {
            if (wave.sampleCount > 0)
                wave.setSamples([])
            return
        }
        PeakExtractor.extractFromPackedArray(samples, 0, samples.length, 1, bars, peaks)
        wave.setSamples(peaks.unpack())
    }

    property PackedRealArray peaks: NewPackedRealArray.fromSize(0)

    onSamplesChanged: repaint()
    onWidthChanged: repaint()
    onBarStepChanged: repaint()
    onBarWidthChanged: repaint()

    WaveformPainted {
        id: wave
        objectName: "wave"
        anchors.fill: parent
        barStep: 4
        barWidth: 2
    }
}

#pragma once
#include <QList>
#include <QObject>

namespace QuickToolkit {
class PackedRealArray;
}

namespace AudioKit {

class SampleView;

// QML singleton "PeakExtractor": reduces a run of samples to at most a given number of peaks
// for drawing a waveform. The samples are taken in groups of `step`; each peak is the sample of
// largest magnitude (its sign kept, the first on a tie) over the groups falling to it plus the
// last group of the peak before. Samples after the last whole group are not looked at.
// No state; any thread.
class PeakExtractor : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("framework/quicktoolkit/PackedRealArray.h")
    Q_MOC_INCLUDE("audio/SampleView.h")

public:
    using QObject::QObject;

    // The QML forms: at most maxPeaks peaks of the window into outPeaks, or into a new
    // parentless array when none is given; the array is resized to the peaks found (0 for an
    // empty window or a null input). Null only when a new array cannot be allocated.
    Q_INVOKABLE QuickToolkit::PackedRealArray* extractFromSampleView(AudioKit::SampleView* sampleView,
                                                                     int offsetSamples, int maxSamples, int step,
                                                                     int maxPeaks,
                                                                     QuickToolkit::PackedRealArray* outPeaks = nullptr) const;
    Q_INVOKABLE QuickToolkit::PackedRealArray* extractFromPackedArray(QuickToolkit::PackedRealArray* samples,
                                                                      int offsetSamples, int maxSamples, int step,
                                                                      int maxPeaks,
                                                                      QuickToolkit::PackedRealArray* outPeaks = nullptr) const;

    // Native forms: as many peaks as out holds are wanted; out is never resized. The window is
    // the maxSamples samples from offset, cut at the end of the input. Answers the number of
    // peaks written, 0 when the window holds no whole group (or step < 1), -1 when the window
    // is empty (a negative offset or count makes it empty).
    static int extract(const SampleView& view, QList<double>& out, int offset, int maxSamples, int step);
    static int extract(const QList<double>& samples, QList<double>& out, int offset, int maxSamples, int step);
};

}  // namespace AudioKit

#pragma once
#include <QList>
#include <QObject>

namespace AudioKit {

class SampleView;

// QML singleton "PeakExtractor": reduces a run of samples to at most a given number of peaks
// for drawing a waveform. The samples are taken in groups of `step`; each peak is the sample of
// largest magnitude (its sign kept, the first on a tie) over the groups falling to it plus the
// last group of the peak before. Samples after the last whole group are not looked at.
// No state; any thread.
class PeakExtractor : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Native forms: as many peaks as out holds are wanted; out is never resized. The window is
    // the maxSamples samples from offset, cut at the end of the input. Answers the number of
    // peaks written, 0 when the window holds no whole group (or step < 1), -1 when the window
    // is empty (a negative offset or count makes it empty).
    static int extract(const SampleView& view, QList<double>& out, int offset, int maxSamples, int step);
    static int extract(const QList<double>& samples, QList<double>& out, int offset, int maxSamples, int step);
};

}  // namespace AudioKit

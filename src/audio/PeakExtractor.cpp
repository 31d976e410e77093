#include "audio/PeakExtractor.h"

#include "audio/SampleView.h"

#include "framework/quicktoolkit/PackedRealArray.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

namespace AudioKit {

namespace {

// The window [begin, end) of an input of `total` samples, or an empty one.
struct Window {
    qint64 begin = 0;
    qint64 end = 0;
};
Window window(qint64 total, int offset, int maxSamples) {
    if (offset < 0 || maxSamples < 0)
        return {};
    const qint64 begin = offset;
    const qint64 end = qMin(total, begin + maxSamples);
    return begin < end ? Window{begin, end} : Window{};
}

// One pass over the n samples of a window; sample(i) gives its i-th value.
template <class Sample>
int reduce(qint64 n, int step, double* out, int wanted, Sample sample) {
    if (n <= 0)
        return -1;
    if (step < 1)
        return 0;
    const qint64 groups = n / step;
    if (groups < 1)
        return 0;
    qint64 acc = 0;
    int count = 0;
    qint64 peakStart = 0;
    for (qint64 g = 0; g < groups && count < wanted; ++g) {
        acc += wanted;
        if (acc < groups)
            continue;
        const qint64 stop = (g + 1) * step;
        double best = sample(peakStart);
        double bestMagnitude = std::fabs(best);
        for (qint64 i = peakStart + 1; i < stop; ++i) {
            const double v = sample(i);
            const double m = std::fabs(v);
            if (m > bestMagnitude) {
                best = v;
                bestMagnitude = m;
            }
        }
        out[count++] = best;
        acc -= groups;
        peakStart = g * step;
    }
    return count;
}

// The output array sized to `wanted`, then filled by reduce (answering the peak count) and cut
// to the peaks found.
template <class Reduce>
QuickToolkit::PackedRealArray* fillPeaks(QuickToolkit::PackedRealArray* outPeaks, int wanted, Reduce reduce) {
    try {
        std::unique_ptr<QuickToolkit::PackedRealArray> made;
        if (!outPeaks) {
            made = std::make_unique<QuickToolkit::PackedRealArray>();
            outPeaks = made.get();
        }
        QList<double>& out = outPeaks->data();
        out.resize(qMax(0, wanted));
        const int n = reduce(out);
        out.resize(qMax(0, n));
        made.release();
        return outPeaks;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

QuickToolkit::PackedRealArray* PeakExtractor::extractFromSampleView(SampleView* sampleView, int offsetSamples,
                                                                    int maxSamples, int step, int maxPeaks,
                                                                    QuickToolkit::PackedRealArray* outPeaks) const {
    return fillPeaks(outPeaks, maxPeaks, [&](QList<double>& out) {
        return sampleView ? extract(*sampleView, out, offsetSamples, maxSamples, step) : 0;
    });
}

QuickToolkit::PackedRealArray* PeakExtractor::extractFromPackedArray(QuickToolkit::PackedRealArray* samples,
                                                                     int offsetSamples, int maxSamples, int step,
                                                                     int maxPeaks,
                                                                     QuickToolkit::PackedRealArray* outPeaks) const {
    // The input may be the output too: read it from a copy (shared until the output is resized).
    const QList<double> input = samples ? samples->data() : QList<double>();
    return fillPeaks(outPeaks, maxPeaks, [&](QList<double>& out) {
        return extract(input, out, offsetSamples, maxSamples, step);
    });
}

int PeakExtractor::extract(const SampleView& view, QList<double>& out, int offset, int maxSamples, int step) {
    const Window w = window(view.sampleCount(), offset, maxSamples);
    const auto decode = view.decoder();
    if (!decode)
        return -1;
    const int stride = view.stride();
    const char* base = view.bytes().constData() + w.begin * stride;
    if (decode == SampleDecoding::decodeSample16LE && stride == 2) {
        // The pads' own format, and the long clips: compare the integers, whose magnitudes order
        // exactly as the decoded values do, and decode only the peaks.
        const qint64 n = w.end - w.begin;
        if (n <= 0)
            return -1;
        const auto* bytes = reinterpret_cast<const unsigned char*>(base);
        const int count = reduce(n, step, out.data(), int(out.size()), [bytes](qint64 i) {
            return double(int16_t(uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8))));
        });
        for (int i = 0; i < count; ++i)
            out[i] /= 32767.0;  // as decodeSample16LE
        return count;
    }
    return reduce(w.end - w.begin, step, out.data(), int(out.size()),
                  [base, stride, decode](qint64 i) { return decode(base + i * stride); });
}

int PeakExtractor::extract(const QList<double>& samples, QList<double>& out, int offset, int maxSamples, int step) {
    const Window w = window(samples.size(), offset, maxSamples);
    const double* base = samples.constData() + w.begin;
    return reduce(w.end - w.begin, step, out.data(), int(out.size()), [base](qint64 i) { return base[i]; });
}

}  // namespace AudioKit

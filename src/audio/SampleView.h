#pragma once
#include "audio/SampleDecoding.h"

#include <QByteArray>
#include <QList>
#include <QObject>

namespace QuickToolkit {
class PackedRealArray;
}

namespace AudioKit {

class AudioClip;

// Reads a clip's samples as doubles, channels not separated (a stereo clip yields left, right,
// left, right). Holds its own reference to the bytes, so it may outlive the clip and be read
// from a worker thread while the GUI thread keeps it alive.
class SampleView : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("framework/quicktoolkit/PackedRealArray.h")

public:
    SampleView(const QByteArray& bytes, SampleDecoding::SampleDecoder decoder, int stride,
               QObject* parent = nullptr);
    SampleView(const AudioClip& clip, SampleDecoding::SampleDecoder decoder, QObject* parent = nullptr);

    // Decodes min(samples - offset, out.size()) samples from offset into the front of out and
    // returns that count; -1, out untouched, when offset is negative or past the end. out is
    // never resized.
    int getSamples(QList<double>& out, int offset) const;
    // A new parentless array of min(samples - offsetSamples, maxSamples) samples from
    // offsetSamples; empty when that is not positive (or the offset is negative); null when it
    // cannot be allocated.
    Q_INVOKABLE QuickToolkit::PackedRealArray* getSamples(int offsetSamples, int maxSamples) const;

    // Samples in the bytes (whole strides).
    int sampleCount() const;
    int stride() const { return m_stride; }
    const QByteArray& bytes() const { return m_bytes; }
    SampleDecoding::SampleDecoder decoder() const { return m_decoder; }

private:
    const QByteArray m_bytes;
    const SampleDecoding::SampleDecoder m_decoder;
    const int m_stride;
};

}  // namespace AudioKit

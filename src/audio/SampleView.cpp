/*
 * Decodes samples from shared bytes on demand. The QML form works out how many samples there are,
 * sizes a new array to that and lets the native form fill it.
 */
#include "audio/SampleView.h"

#include "audio/AudioClip.h"

#include "framework/quicktoolkit/PackedRealArray.h"

#include <limits>
#include <memory>
#include <new>

namespace AudioKit {

SampleView::SampleView(const QByteArray& bytes, SampleDecoding::SampleDecoder decoder, int stride, QObject* parent)
    : QObject(parent), m_bytes(bytes), m_decoder(decoder), m_stride(stride) {}

// The stride is one sample, not one frame, which is why the channels come out interleaved.
SampleView::SampleView(const AudioClip& clip, SampleDecoding::SampleDecoder decoder, QObject* parent)
    : SampleView(clip.rawData(), decoder, clip.bytesPerSample(), parent) {}

int SampleView::sampleCount() const {
    // Keeps a zero stride from reaching the division.
    if (m_stride < 1)
        return 0;
    return int(qMin<qint64>(m_bytes.size() / m_stride, std::numeric_limits<int>::max()));
}

int SampleView::getSamples(QList<double>& out, int offset) const {
    if (offset < 0 || !m_decoder)
        return -1;
    // With 10 samples and room for 4, offset 8 gives 2, offset 10 gives 0 and offset 11 gives -1,
    // an error.
    const qint64 count = qMin<qint64>(qint64(sampleCount()) - offset, out.size());
    if (count < 0)
        return -1;
    // Widened before multiplying, as the byte offset can exceed an int.
    const char* p = m_bytes.constData() + qint64(offset) * m_stride;
    double* o = out.data();
    for (qint64 i = 0; i < count; ++i, p += m_stride)
        o[i] = m_decoder(p);
    return int(count);
}

QuickToolkit::PackedRealArray* SampleView::getSamples(int offsetSamples, int maxSamples) const {
    try {
        auto array = std::make_unique<QuickToolkit::PackedRealArray>();
        const qint64 count = offsetSamples < 0 ? 0 : qMin<qint64>(qint64(sampleCount()) - offsetSamples, maxSamples);
        if (count > 0) {
            // Sized first, since the native form fills what is there and never grows it.
            array->data().resize(count);
            getSamples(array->data(), offsetSamples);
        }
        return array.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace AudioKit

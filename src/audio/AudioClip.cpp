/*
 * Converts between bytes, frames and microseconds for a block of PCM, using its format alone. A
 * format that isUsableFormat() rejects gives 0 everywhere instead of reaching the arithmetic.
 */
#include "audio/AudioClip.h"

#include "audio/QuickAudioFormat.h"

#include <cmath>
#include <limits>

namespace AudioKit {

AudioClip::AudioClip(const QByteArray& bytes, const QAudioFormat& format, QObject* parent)
    : QObject(parent), m_bytes(bytes), m_format(format) {}

int AudioClip::bytesPerSample() const {
    return AudioKit::bytesPerSample(m_format.sampleFormat());
}

int AudioClip::frameCount() const {
    if (!isUsableFormat(m_format))
        return 0;
    // Division drops a trailing partial frame: 10 bytes at 4 bytes a frame give 2.
    const qint64 frames = m_bytes.size() / bytesPerFrame();
    return int(qMin<qint64>(frames, std::numeric_limits<int>::max()));
}

double AudioClip::durationForFrames(int frameCount) const {
    if (!isUsableFormat(m_format))
        return 0;
    return double(m_format.durationForFrames(frameCount));
}

int AudioClip::framesForDuration(double duration) const {
    if (!isUsableFormat(m_format) || !std::isfinite(duration))
        return 0;
    // Computed wide and clamped: QAudioFormat's own conversion overflows on long durations.
    const double microseconds = std::trunc(qBound(-9.0e15, duration, 9.0e15));
    // The product needs 128 bits: 9.0e15 times 48000 overflows 64. For example, 1500000
    // microseconds at 48000 Hz give 72000 frames. A negative duration gives a negative count,
    // rounded toward zero.
    const __int128 frames = __int128(qint64(microseconds)) * m_format.sampleRate() / 1000000;
    return int(qBound<__int128>(std::numeric_limits<int>::min(), frames, std::numeric_limits<int>::max()));
}

AudioClip* AudioClip::clone() const {
    // With no parent set, the caller must delete the copy or give it one.
    return new AudioClip(m_bytes, m_format);
}

}  // namespace AudioKit

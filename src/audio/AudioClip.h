#pragma once
#include <QAudioFormat>
#include <QByteArray>
#include <QObject>

namespace AudioKit {

// Interleaved little-endian PCM with its format; neither changes after construction. The bytes
// are shared with whoever handed them in. Durations are in microseconds, as QAudioFormat counts.
class AudioClip : public QObject {
    Q_OBJECT
    Q_PROPERTY(int sampleRate READ sampleRate CONSTANT)
    Q_PROPERTY(int channelCount READ channelCount CONSTANT)
    Q_PROPERTY(int frameCount READ frameCount CONSTANT)
    Q_PROPERTY(double duration READ duration CONSTANT)

public:
    AudioClip(const QByteArray& bytes, const QAudioFormat& format, QObject* parent = nullptr);

    int sampleRate() const { return m_format.sampleRate(); }
    int channelCount() const { return m_format.channelCount(); }
    int bytesPerSample() const;
    int bytesPerFrame() const { return bytesPerSample() * channelCount(); }
    // Whole frames in the bytes; 0 for an unusable format.
    int frameCount() const;
    double duration() const { return durationForFrames(frameCount()); }
    Q_INVOKABLE double durationForFrames(int frameCount) const;
    // Whole frames in the given microseconds (the fraction of a microsecond is dropped first).
    Q_INVOKABLE int framesForDuration(double duration) const;

    const QByteArray& rawData() const { return m_bytes; }
    const QAudioFormat& rawDataFormat() const { return m_format; }
    // A parentless copy sharing the bytes.
    AudioClip* clone() const;

private:
    const QByteArray m_bytes;
    const QAudioFormat m_format;
};

}  // namespace AudioKit

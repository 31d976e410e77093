#pragma once
#include "audio/BinaryArray.h"
#include "audio/QuickAudioFormat.h"

#include <QAudioFormat>
#include <QObject>

namespace SoundPadIO {

// One pad sound on its way between the screens, the store and the mixer: the PCM bytes (whose
// hash the mixer reports too) and their format. Belongs to the thread that made it.
class SoundData : public QObject {
    Q_OBJECT
    Q_PROPERTY(BinaryArray* pcm READ pcm CONSTANT)
    Q_PROPERTY(AudioKit::QuickAudioFormat format READ quickFormat CONSTANT)

public:
    explicit SoundData(QObject* parent = nullptr);

    BinaryArray* pcm() const { return m_pcm; }
    QAudioFormat format() const { return m_format; }
    void setFormat(const QAudioFormat& format) { m_format = format; }
    AudioKit::QuickAudioFormat quickFormat() const { return AudioKit::QuickAudioFormat(m_format); }

private:
    BinaryArray* const m_pcm;  // child
    QAudioFormat m_format;
};

}  // namespace SoundPadIO

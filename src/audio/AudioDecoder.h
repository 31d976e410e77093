#pragma once
#include "audio/QuickAudioFormat.h"

#include <QAudioFormat>
#include <QObject>
#include <QUrl>

namespace AudioKit {

class AudioClip;

// QML type "AudioDecoder": decodes a WAV, FLAC or MP3 file into a clip of the desired format on
// a worker thread of its own. Setting the source probes the duration at once, on the calling
// thread. Jobs queue; stop() cancels the running and the queued ones, which then report "operation
// cancelled" and no clip. GUI thread.
class AudioDecoder : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("audio/AudioClip.h")
    Q_PROPERTY(qlonglong duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(AudioKit::QuickAudioFormat desiredFormat READ quickDesiredFormat WRITE setQuickDesiredFormat
                   NOTIFY desiredFormatChanged)

public:
    class Impl;

    explicit AudioDecoder(QObject* parent = nullptr);
    ~AudioDecoder() override;

    // Milliseconds; 0 before any source, -1 after a failed probe.
    qlonglong duration() const { return m_duration; }
    QUrl source() const { return m_source; }
    void setSource(const QUrl& url);
    QAudioFormat desiredFormat() const { return m_desiredFormat; }
    void setDesiredFormat(const QAudioFormat& format);
    QuickAudioFormat quickDesiredFormat() const { return QuickAudioFormat(m_desiredFormat); }
    void setQuickDesiredFormat(const QuickAudioFormat& format) { setDesiredFormat(format.toAudioFormat()); }

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

signals:
    // The receiver owns the clip, unless this decoder belongs to the script engine, which then
    // owns the clip too.
    void finished(AudioKit::AudioClip* clip);
    void error(const QString& message);
    void sourceChanged();
    void progressChanged(double progress);
    void desiredFormatChanged();
    void durationChanged();

private:
    QAudioFormat m_desiredFormat;
    QUrl m_source;
    qlonglong m_duration = 0;
    Impl* m_impl;  // child of this object
};

}  // namespace AudioKit

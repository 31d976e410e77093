#pragma once
#include "audio/QuickAudioFormat.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QBuffer>
#include <QObject>
#include <QUrl>

#include <memory>

class QAudioSource;

namespace SafeSave {
class SafeSaveFile;
}

namespace AudioKit {

// QML type "AudioRecorder": records from an input device into memory and, on stop, saves what
// was captured as a WAV file in the format the device actually delivered. The duration is
// polled, never notified. A capture that fails to start leaves the recorder stopped. GUI thread.
class AudioRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl outputLocation READ outputLocation WRITE setOutputLocation NOTIFY outputLocationChanged)
    Q_PROPERTY(QAudioDevice audioInput READ audioInput WRITE setAudioInput NOTIFY audioInputChanged)
    Q_PROPERTY(RecorderState recorderState READ recorderState NOTIFY recorderStateChanged)
    Q_PROPERTY(AudioKit::QuickAudioFormat audioFormat READ quickAudioFormat WRITE setQuickAudioFormat
                   NOTIFY audioFormatChanged)
    Q_PROPERTY(qlonglong duration READ duration NOTIFY durationChanged)

public:
    enum RecorderState { StoppedState = 0, RecordingState = 1 };
    Q_ENUM(RecorderState)

    explicit AudioRecorder(QObject* parent = nullptr);
    ~AudioRecorder() override;

    QUrl outputLocation() const { return m_outputLocation; }
    void setOutputLocation(const QUrl& url);
    QAudioDevice audioInput() const { return m_audioInput; }
    void setAudioInput(const QAudioDevice& device);
    RecorderState recorderState() const { return m_state; }
    QAudioFormat audioFormat() const { return m_audioFormat; }
    void setAudioFormat(const QAudioFormat& format);
    QuickAudioFormat quickAudioFormat() const { return QuickAudioFormat(m_audioFormat); }
    void setQuickAudioFormat(const QuickAudioFormat& format) { setAudioFormat(format.toAudioFormat()); }
    // Milliseconds captured by the current (or last) recording; 0 before the first.
    qlonglong duration() const;

    // Starts a capture unless one runs or the output is not a local file.
    Q_INVOKABLE void record();
    // Ends the capture and saves it; nothing when stopped.
    Q_INVOKABLE void stop();

signals:
    void audioInputChanged();
    void outputLocationChanged();
    void recorderStateChanged();
    void audioFormatChanged();
    void durationChanged();

private:
    void setState(RecorderState state);

    QAudioDevice m_audioInput;
    std::unique_ptr<QAudioSource> m_source;
    RecorderState m_state = StoppedState;
    QUrl m_outputLocation;
    QAudioFormat m_audioFormat;
    std::unique_ptr<SafeSave::SafeSaveFile> m_file;
    QBuffer m_buffer;
    qint64 m_capturedBytes = 0;
};

}  // namespace AudioKit

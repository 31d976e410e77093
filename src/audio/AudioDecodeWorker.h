#pragma once
#include <QAudioFormat>
#include <QObject>
#include <QString>

#include <atomic>

namespace AudioKit {
class AudioClip;
}

namespace AudioKit::internal {

// Runs decoding jobs on the decoder's own thread, one after another. Each job carries the ticket
// it was given when it was asked for; stopWork() cancels every job asked for so far, running or
// still queued, and may be called from any thread (it only stores a number). Everything else
// runs on the worker's thread.
class AudioDecodeWorker : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("audio/AudioClip.h")

public:
    using QObject::QObject;

public slots:
    void doWorkFile(const QString& fileName, const QAudioFormat& format, quint64 ticket);
    void stopWork(quint64 lastTicket);

signals:
    // The clip has no parent and already lives on the application's thread.
    void finished(AudioKit::AudioClip* clip);
    void progressChanged(double progress);
    void error(const QString& message);

private:
    std::atomic<quint64> m_cancelledUpTo{0};
};

}  // namespace AudioKit::internal

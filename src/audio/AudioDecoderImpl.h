#pragma once
#include "audio/AudioDecoder.h"

#include <QThread>

namespace AudioKit {

namespace internal {
class AudioDecodeWorker;
}

// The decoder's thread and worker. Child of the decoder, on the GUI thread.
class AudioDecoder::Impl : public QObject {
    Q_OBJECT

public:
    explicit Impl(AudioDecoder* decoder);
    // Cancels the running job and joins the thread: the job looks at the flag every block.
    ~Impl() override;

signals:
    void finished(AudioKit::AudioClip* clip);
    void startDecodingFile(const QString& fileName, const QAudioFormat& format, quint64 ticket);
    // Cancels every job asked for up to the ticket.
    void stop(quint64 lastTicket);
    void error(const QString& message);
    void progressChanged(double progress);

private slots:
    void onFinished(AudioKit::AudioClip* clip);

public:
    // The ticket of the next job; tickets start at 1.
    quint64 takeTicket() { return ++m_lastTicket; }
    quint64 lastTicket() const { return m_lastTicket; }

private:
    QThread m_thread;
    quint64 m_lastTicket = 0;
};

}  // namespace AudioKit

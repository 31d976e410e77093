#include "audio/AudioDecodeWorker.h"

#include "audio/AudioClip.h"
#include "audio/AudioDecodeJob.h"
#include "audio/AudioLog.h"
#include "audio/QuickAudioFormat.h"

#include <QCoreApplication>

#include <memory>

namespace AudioKit::internal {

namespace {

// The decode job's cancel flag, raised once a stop covers the job's ticket.
class TicketFlag {
public:
    TicketFlag(const std::atomic<quint64>& cancelledUpTo, quint64 ticket) : m_upTo(cancelledUpTo), m_ticket(ticket) {}
    bool raised() const { return m_upTo.load() >= m_ticket; }

private:
    const std::atomic<quint64>& m_upTo;
    const quint64 m_ticket;
};

}  // namespace

void AudioDecodeWorker::doWorkFile(const QString& fileName, const QAudioFormat& format, quint64 ticket) {
    const TicketFlag flag(m_cancelledUpTo, ticket);
    DecodeResult r = decode(fileName, format, [&flag] { return flag.raised(); },
                            [this](double p) { emit progressChanged(p); });
    if (!r.ok) {
        qCInfo(lcAudio) << "decoding" << fileName << "failed:" << r.error;
        emit error(r.error);
        return;
    }
    auto clip = std::make_unique<AudioClip>(r.bytes, plainFormat(format.channelCount(), format.sampleRate(),
                                                                 format.sampleFormat()));
    // Made here, it would belong to this thread, and a later deleteLater (the script engine's
    // collection) would be posted to a thread that may be gone.
    if (QCoreApplication* app = QCoreApplication::instance())
        clip->moveToThread(app->thread());
    emit finished(clip.release());
}

void AudioDecodeWorker::stopWork(quint64 lastTicket) {
    quint64 seen = m_cancelledUpTo.load();
    while (seen < lastTicket && !m_cancelledUpTo.compare_exchange_weak(seen, lastTicket)) {
    }
}

}  // namespace AudioKit::internal

/*
 * Bridges the QML-facing decoder to a worker living on its own thread. Starting a job sends file
 * name, format and ticket through a queued signal, and progress, clip or error come back through
 * Impl to the decoder's own signals. Stopping bypasses the queue and raises the cancel mark
 * directly. Probing the duration uses neither thread nor ticket.
 */
#include "audio/AudioDecoder.h"

#include "audio/AudioClip.h"
#include "audio/AudioDecodeJob.h"
#include "audio/AudioDecodeWorker.h"
#include "audio/AudioDecoderImpl.h"

#include <QJSEngine>

namespace AudioKit {

namespace {

// A local file for a file url, a resource path for a "qrc" url, empty otherwise.
QString fileNameOf(const QUrl& url) {
    // "qrc:/a/b.wav" becomes ":/a/b.wav", the form QFile opens.
    if (url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0)
        return QLatin1Char(':') + url.path();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

AudioDecoder::Impl::Impl(AudioDecoder* decoder) : QObject(decoder) {
    auto worker = std::make_unique<internal::AudioDecodeWorker>();
    // Must precede any job: the automatic connections queue a call because the worker lives on
    // another thread than the emitter.
    worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, worker.get(), &QObject::deleteLater);
    connect(this, &Impl::startDecodingFile, worker.get(), &internal::AudioDecodeWorker::doWorkFile);
    // Direct: only raises the flag, so the running job sees it at its next block.
    connect(this, &Impl::stop, worker.get(), &internal::AudioDecodeWorker::stopWork, Qt::DirectConnection);
    connect(worker.get(), &internal::AudioDecodeWorker::progressChanged, this, &Impl::progressChanged);
    connect(worker.get(), &internal::AudioDecodeWorker::finished, this, &Impl::onFinished);
    connect(worker.get(), &internal::AudioDecodeWorker::error, this, &Impl::error);
    connect(this, &Impl::finished, decoder, &AudioDecoder::finished);
    connect(this, &Impl::progressChanged, decoder, &AudioDecoder::progressChanged);
    connect(this, &Impl::error, decoder, &AudioDecoder::error);
    worker.release();  // deleted by the thread's finished signal
    m_thread.setObjectName(QStringLiteral("AudioDecoder"));
    m_thread.start(QThread::InheritPriority);
}

AudioDecoder::Impl::~Impl() {
    // Raised before the wait, which would otherwise last until the running file is fully decoded.
    emit stop(m_lastTicket);
    m_thread.quit();
    m_thread.wait();
}

void AudioDecoder::Impl::onFinished(AudioClip* clip) {
    QObject* decoder = parent();
    // Settled before finished is emitted, so handlers already see the clip's final owner.
    if (decoder && QJSEngine::objectOwnership(decoder) == QJSEngine::JavaScriptOwnership)
        QJSEngine::setObjectOwnership(clip, QJSEngine::JavaScriptOwnership);
    emit finished(clip);
}

AudioDecoder::AudioDecoder(QObject* parent) : QObject(parent), m_impl(new Impl(this)) {}

AudioDecoder::~AudioDecoder() = default;

void AudioDecoder::setSource(const QUrl& url) {
    if (url == m_source)
        return;
    const QString fileName = fileNameOf(url);
    m_duration = fileName.isEmpty() ? -1 : internal::probeDurationMs(fileName);
    emit durationChanged();
    m_source = url;
    emit sourceChanged();
}

void AudioDecoder::setDesiredFormat(const QAudioFormat& format) {
    if (sameFormat(format, m_desiredFormat))
        return;
    m_desiredFormat = plainFormat(format.channelCount(), format.sampleRate(), format.sampleFormat());
    emit desiredFormatChanged();
}

void AudioDecoder::start() {
    // The queued call copies its arguments, so later changes to source or format leave this job
    // alone.
    emit m_impl->startDecodingFile(fileNameOf(m_source), m_desiredFormat, m_impl->takeTicket());
}

void AudioDecoder::stop() {
    // With last ticket 3, jobs 1 to 3 are cancelled and a later job 4 runs.
    emit m_impl->stop(m_impl->lastTicket());
}

}  // namespace AudioKit

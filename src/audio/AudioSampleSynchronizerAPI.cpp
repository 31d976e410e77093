/*
 * Passes the screens' edit-authority requests to the served synchroniser and turns its observer
 * calls into signals. Each request installs a one-shot handler on the matching response signal
 * before it asks, so an answer given during the asking is caught as well. The served pointer is
 * atomic and may be null: every use loads it once into a local and tests that copy.
 */
#include "audio/AudioSampleSynchronizerAPI.h"

#include "audio/AudioSampleSynchronizer.h"

#include <algorithm>
#include <memory>

namespace TK46 {

namespace {

// Callbacks are optional for the screens: the default argument is an undefined value, which is not
// callable and is passed over.
void call(const QJSValue& callback, const QJSValueList& arguments)
{
    if (callback.isCallable()) {
        QJSValue(callback).call(arguments);
    }
}

} // namespace

AudioSampleSynchronizerAPI* AudioSampleSynchronizerAPI::getInstance()
{
    static AudioSampleSynchronizerAPI api;
    return &api;
}

double AudioSampleSynchronizerAPI::progress() const
{
    AudioSampleSynchronizer* synchronizer = m_synchronizer.load();
    if (synchronizer == nullptr) {
        return 0.0;
    }
    eSynchronizerStatus status;
    // Starts at 0, so a status call that leaves it alone reads as no progress. 45 gives 0.45;
    // anything above 100 is cut to 1.0.
    uint8_t percent = 0;
    synchronizer->status(status, percent);
    return std::clamp(percent / 100.0, 0.0, 1.0);
}

void AudioSampleSynchronizerAPI::getEditAuthorityRequest(const QJSValue& callback)
{
    request(true, callback);
}

void AudioSampleSynchronizerAPI::releaseEditAuthorityRequest(const QJSValue& callback)
{
    request(false, callback);
}

void AudioSampleSynchronizerAPI::request(bool get, const QJSValue& callback)
{
    AudioSampleSynchronizer* synchronizer = m_synchronizer.load();
    if (synchronizer == nullptr) {
        call(callback, {QJSValue(QJSValue::NullValue), QJSValue(true)});
        return;
    }
    // One handler per request, living on this thread, that answers the first response and
    // then goes; an exchange's response reaches every request still waiting.
    auto* context = new QObject(this);
    auto answered = std::make_shared<bool>(false);
    // Shared because the handler is built before connect returns the connection it has to break.
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto handler = [context, callback, answered, connection](bool success) {
        // Disconnecting does not withdraw a call already queued to context, so a second response
        // could still arrive before the deferred delete; the flag stops it from calling back
        // twice.
        if (*answered) {
            return;
        }
        *answered = true;
        QObject::disconnect(*connection);
        call(callback, {QJSValue(QJSValue::NullValue), QJSValue(success)});
        context->deleteLater();
    };
    *connection = get ? connect(this, &AudioSampleSynchronizerAPI::getEditAuthorityResposeSignal, context, handler)
                      : connect(this, &AudioSampleSynchronizerAPI::releaseEditAuthorityResposeSignal, context, handler);
    // A response emitted on this thread runs the handler inside this call; one emitted on the
    // worker is queued until control is back in the event loop.
    uint32_t const result = get ? synchronizer->getEditAuthorityRequest() : synchronizer->releaseEditAuthorityRequest();
    if (result == 0) {
        return;
    }
    // A refusal has usually been answered (null, false) already; the request is answered once.
    bool const already = *answered;
    // Deleting context also drops calls still queued for it, so after "request-failed" no late
    // response can reach the callback. A deleteLater the handler has posted goes with it.
    QObject::disconnect(*connection);
    delete context;
    if (!already) {
        call(callback, {QJSValue(QStringLiteral("request-failed"))});
    }
}

void AudioSampleSynchronizerAPI::onGetEditAuthorityResponse(bool success)
{
    emit getEditAuthorityResposeSignal(success);
}

void AudioSampleSynchronizerAPI::onReleaseEditAuthorityResponse(bool success)
{
    emit releaseEditAuthorityResposeSignal(success);
}

void AudioSampleSynchronizerAPI::onEditAuthorityLost()
{
    emit editAuthorityLostSignal();
}

// detail means different things by notice: a size, a reason or a path. It is passed on as keptPath
// just for KeptAside, where it is the path.
void AudioSampleSynchronizerAPI::onPadNotice(int pad, PadNotice notice, std::string const& detail)
{
    QString const text = QString::fromStdString(detail);
    emit padAlertSignal(pad, describe(pad, notice, text), notice == PadNotice::KeptAside ? text : QString());
}

QString AudioSampleSynchronizerAPI::authorityLostMessage() const
{
    return tr("The TK46 was disconnected. Your change is kept and will be sent when it is connected again.");
}

bool AudioSampleSynchronizerAPI::padInStep(int pad) const
{
    AudioSampleSynchronizer* synchronizer = m_synchronizer.load();
    return synchronizer == nullptr || synchronizer->inStep(pad);
}

QString AudioSampleSynchronizerAPI::describe(int pad, PadNotice notice, QString const& detail)
{
    // Pads count from 0 in the code and from 1 on screen: pad 0 is "Pad 1".
    QString const name = tr("Pad %1").arg(pad + 1);
    switch (notice) {
    case PadNotice::WrongFormat:
        return tr("%1 was not sent to the TK46: its sound is not 48 kHz mono 16-bit.").arg(name);
    case PadNotice::TooLong:
        return tr("%1 was not sent to the TK46: its sound is longer than the 5 seconds a pad holds.").arg(name);
    case PadNotice::DownloadTooLong:
        // Both values go into one arg call, so a percent sign and digit inside detail is not taken
        // for a placeholder.
        return tr("%1 was not copied from the TK46: its sound of %2 bytes is longer than the 480,000 bytes a pad "
                  "holds.")
            .arg(name, detail);
    case PadNotice::DownloadFailed:
        return tr("%1 could not be copied from the TK46 (%2). It will be tried again later.").arg(name, detail);
    case PadNotice::UploadFailed:
        return tr("%1 could not be sent to the TK46 (%2). Your sound is kept and will be sent again.")
            .arg(name, detail);
    case PadNotice::KeptAside:
        return tr("%1 was changed on the TK46 as well: the TK46's sound is now on the pad. Your sound is kept in %2.")
            .arg(name, detail);
    }
    // Reached just by a value outside the enum. With no default case, a compiler can warn when a
    // new notice has no sentence.
    return name;
}

void AudioSampleSynchronizerAPI::attach(AudioSampleSynchronizer* synchronizer)
{
    // Cleared first, so a request made during the change finds no synchroniser rather than the one
    // being left.
    AudioSampleSynchronizer* previous = m_synchronizer.exchange(nullptr);
    if (previous != nullptr && previous != synchronizer) {
        previous->unregisterObserver(this);
    }
    if (synchronizer != nullptr) {
        // Registered before it is published: whoever loads the pointer gets a synchroniser that
        // already reports here.
        synchronizer->registerObserver(this);
        m_synchronizer.store(synchronizer);
    }
}

void AudioSampleSynchronizerAPI::detach(AudioSampleSynchronizer* synchronizer)
{
    // compare_exchange overwrites expected when it fails, hence the copy. The null test matters
    // because a null argument would match an unserved API and then be dereferenced. A second
    // detach finds no match and does nothing.
    AudioSampleSynchronizer* expected = synchronizer;
    if (synchronizer != nullptr && m_synchronizer.compare_exchange_strong(expected, nullptr)) {
        synchronizer->unregisterObserver(this);
    }
}

} // namespace TK46

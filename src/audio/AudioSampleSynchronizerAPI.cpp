#include "audio/AudioSampleSynchronizerAPI.h"

#include "audio/AudioSampleSynchronizer.h"

#include <algorithm>
#include <memory>

namespace TK46 {

namespace {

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
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto handler = [context, callback, answered, connection](bool success) {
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
    uint32_t const result = get ? synchronizer->getEditAuthorityRequest() : synchronizer->releaseEditAuthorityRequest();
    if (result == 0) {
        return;
    }
    // A refusal has usually been answered (null, false) already; the request is answered once.
    bool const already = *answered;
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

void AudioSampleSynchronizerAPI::attach(AudioSampleSynchronizer* synchronizer)
{
    AudioSampleSynchronizer* previous = m_synchronizer.exchange(nullptr);
    if (previous != nullptr && previous != synchronizer) {
        previous->unregisterObserver(this);
    }
    if (synchronizer != nullptr) {
        synchronizer->registerObserver(this);
        m_synchronizer.store(synchronizer);
    }
}

void AudioSampleSynchronizerAPI::detach(AudioSampleSynchronizer* synchronizer)
{
    AudioSampleSynchronizer* expected = synchronizer;
    if (synchronizer != nullptr && m_synchronizer.compare_exchange_strong(expected, nullptr)) {
        synchronizer->unregisterObserver(this);
    }
}

} // namespace TK46

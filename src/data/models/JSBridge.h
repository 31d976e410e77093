#pragma once
// Delivers the outcome of a native operation to an error-first script callback on the GUI
// thread: (null, value) on success, one string argument on failure.
//
// A ready outcome is delivered before bindCallback returns, with no timer. A pending one is
// polled every 10 ms by a timer owned by the context; when the context goes away first, the
// timer and the held future go with it and the callback never runs. The readiness check never
// blocks; a deferred future never counts as ready.
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <exception>
#include <future>
#include <memory>

namespace JSBridge {

namespace Detail {

// One delivery attempt; false while the outcome is not there yet.
template <typename T>
bool tryDeliver(QObject* context, std::future<T>& future, const QJSValue& callback)
{
    if (!future.valid() || future.wait_for(std::chrono::nanoseconds(10)) != std::future_status::ready) {
        return false;
    }
    QJSValueList arguments;
    try {
        T value = future.get();
        QJSEngine* engine = qjsEngine(context);
        arguments << QJSValue(QJSValue::NullValue)
                  << (engine != nullptr ? engine->toScriptValue(value) : QJSValue(value));
    } catch (const std::exception& error) {
        arguments << QJSValue(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        arguments << QJSValue(QStringLiteral("Unknown Error Occured"));
    }
    if (callback.isCallable()) {
        QJSValue(callback).call(arguments);
    }
    return true;
}

}  // namespace Detail

template <typename T>
void bindCallback(QObject* context, std::future<T> future, const QJSValue& callback)
{
    if (Detail::tryDeliver(context, future, callback) || context == nullptr) {
        return;
    }
    auto* timer = new QTimer(context);  // owned by context
    auto state = std::make_shared<std::future<T>>(std::move(future));
    QObject::connect(timer, &QTimer::timeout, context, [context, timer, state, callback]() {
        if (Detail::tryDeliver(context, *state, callback)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// An outcome known at once, for operations that finish before they return.
template <typename T>
std::future<T> ready(T value)
{
    std::promise<T> promise;
    promise.set_value(std::move(value));
    return promise.get_future();
}

}  // namespace JSBridge

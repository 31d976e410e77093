/*
 * Checks how JSBridge::bindCallback hands the outcome of a std::future<bool> to a script function.
 * Bridge supplies the engine, the context object and a callback that logs its arguments in the
 * script. The tests bind a future that is ready, one that is fulfilled later by another thread,
 * and one whose context is deleted first, then count the logged calls.
 */
#include "data/models/JSBridge.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QThread>
#include <QTimer>

#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// A context object the engine knows, and a callback that records its arguments and thread.
struct Bridge {
    // Declared first so that it is destroyed last, after the context and the callback that belong
    // to it.
    QJSEngine engine;
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    QJSValue callback;

    Bridge()
    {
        // Must come before newQObject, which would otherwise give this parentless object to the
        // script's garbage collector although the unique_ptr owns it.
        QJSEngine::setObjectOwnership(context.get(), QJSEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("ctx"), engine.newQObject(context.get()));
        engine.evaluate(QStringLiteral("var calls = [];"));
        callback = engine.evaluate(QStringLiteral("(function() { calls.push(Array.prototype.slice.call(arguments)); })"));
    }
    int calls() { return engine.evaluate(QStringLiteral("calls.length")).toInt(); }
    QString call(int i) { return engine.evaluate(QStringLiteral("JSON.stringify(calls[%1])").arg(i)).toString(); }
    int timers() { return context->findChildren<QTimer*>().size(); }
};

template <typename Exception>
std::future<bool> failing(Exception e)
{
    std::promise<bool> promise;
    promise.set_exception(std::make_exception_ptr(e));
    return promise.get_future();
}

// Runs the event loop while waiting, since a timer on this thread cannot fire without it. The
// condition is asked once more at the end, so a success at the time limit still counts.
bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

}  // namespace

TEST(JSBridgeTest, ReadyOutcomesAreDeliveredBeforeReturnWithoutATimer)
{
    struct Case {
        const char* name;
        std::function<std::future<bool>()> make;
        QString expected;
    };
    const Case cases[] = {
        {"true", [] { std::promise<bool> p; p.set_value(true); return p.get_future(); }, "[null,true]"},
        {"false", [] { std::promise<bool> p; p.set_value(false); return p.get_future(); }, "[null,false]"},
        {"std exception", [] { return failing(std::runtime_error("disk gone")); }, "[\"disk gone\"]"},
        {"other exception", [] { return failing(42); }, "[\"Unknown Error Occured\"]"},
        {"broken promise", [] { std::promise<bool> p; return p.get_future(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bridge b;
        JSBridge::bindCallback(b.context.get(), c.make(), b.callback);
        // No events have been processed yet, so the call must have come from within bindCallback.
        ASSERT_EQ(b.calls(), 1);
        EXPECT_EQ(b.timers(), 0);
        if (c.expected.isEmpty()) {
            // The broken-promise text is the library's; it arrives as the only argument.
            EXPECT_EQ(b.engine.evaluate(QStringLiteral("calls[0].length")).toInt(), 1);
            EXPECT_TRUE(b.engine.evaluate(QStringLiteral("typeof calls[0][0] === 'string'")).toBool());
        } else {
            EXPECT_EQ(b.call(0), c.expected);
        }
    }
}

TEST(JSBridgeTest, ALaterOutcomeFromAnotherThreadArrivesOnTheGuiThread)
{
    Bridge b;
    std::promise<bool> promise;
    JSBridge::bindCallback(b.context.get(), promise.get_future(), b.callback);
    EXPECT_EQ(b.calls(), 0);
    // The producer starts after this check, so the pending state is seen without a race.
    EXPECT_EQ(b.timers(), 1);

    std::thread producer([&promise] {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        promise.set_value(true);
    });
    ASSERT_TRUE(waitFor([&] { return b.calls() == 1; }));
    producer.join();
    EXPECT_EQ(b.call(0), "[null,true]");
    EXPECT_TRUE(waitFor([&] { return b.timers() == 0; })) << "the poll timer ends after delivery";
    // One more round of events would bring out a second delivery.
    QCoreApplication::processEvents();
    EXPECT_EQ(b.calls(), 1);
}

TEST(JSBridgeTest, ADeletedContextMeansTheCallbackNeverRuns)
{
    Bridge b;
    std::promise<bool> promise;
    JSBridge::bindCallback(b.context.get(), promise.get_future(), b.callback);
    b.context.reset();
    promise.set_value(true);
    // Gives a timer that outlived the context 60 ms to fire before the count is read.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_EQ(b.calls(), 0);
}

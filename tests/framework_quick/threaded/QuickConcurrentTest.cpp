/*
 * Tests calls that run an invokable method on a pool thread and hand the result to a script
 * callback on the GUI thread. The fixture exposes a recorder to the engine, and its callback turns
 * each answer into JSON for comparison. Calls that cannot be made are answered before run()
 * returns; accepted ones are answered later, so the tests must spin the event loop to receive
 * them. Two semaphores let the last test hold a job in the middle while its target is being
 * deleted.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QtQml/qqml.h>
#include <memory>

#include "framework/quicktoolkit/PackedRealArray.h"
#include "framework/quicktoolkit/QuickConcurrent.h"

using QuickToolkit::PackedRealArray;
using QuickToolkit::QuickConcurrent;

namespace {

// The target of the background calls: one method per result type, and the refused shapes.
class Target : public QObject {
    Q_OBJECT

public:
    // These are static because the test uses them around the target's deletion: the destructor's
    // finding has to be readable once the object is gone.
    static inline QSemaphore started{0};
    static inline QSemaphore gate{0};
    static inline std::atomic<bool> destroyedWhileRunning{false};
    // Written on the pool thread and read on the GUI thread, hence atomic.
    std::atomic<QThread*> ranOn{nullptr};
    std::atomic<int> calls{0};
    std::atomic<bool> running{false};
    QString label;

    ~Target() override {
        if (running)
            destroyedWhileRunning = true;
    }

    Q_INVOKABLE QList<qreal> doubles(int n) {
        note();
        return QList<qreal>(n, 0.5);
    }
    // 4000000000 is above the largest int, 2147483647, so a result squeezed through int would
    // reach the script as a negative number.
    Q_INVOKABLE uint unsignedValue() { return note(), 4000000000u; }
    Q_INVOKABLE int sum(int a, int b) { return note(), a + b; }
    Q_INVOKABLE bool flag() { return note(), true; }
    // The largest ushort: read as a signed 16-bit value it would become -1.
    Q_INVOKABLE ushort shortValue() { return note(), 65535; }
    Q_INVOKABLE QString greet(const QString& name) { return note(), "hello " + name; }
    // 2 to the power 40 is 1099511627776, which does not fit 32 bits but is exact as a JavaScript
    // number.
    Q_INVOKABLE qlonglong big() { return note(), 1LL << 40; }
    // The object is created on the pool thread and has no parent, so both its thread and its
    // ownership have to be settled by whoever receives it.
    Q_INVOKABLE QObject* made() {
        note();
        auto object = std::make_unique<QObject>();
        object->setObjectName("made");
        return object.release();
    }
    Q_INVOKABLE QObjectList several() {
        note();
        QObjectList list;
        for (const char* name : {"first", "second"}) {
            auto object = std::make_unique<QObject>();
            object->setObjectName(name);
            list.append(object.release());
        }
        return list;
    }
    // Answers -1 for a null array, which keeps it apart from an empty one with size 0.
    Q_INVOKABLE int length(QuickToolkit::PackedRealArray* array) { return note(), array ? array->size() : -1; }
    Q_INVOKABLE void nothing() { note(); }
    Q_INVOKABLE double unsupported() { return note(), 1.0; }
    Q_INVOKABLE int seven(int, int, int, int, int, int, int) { return note(), 7; }
    // Holds the pool thread until the test opens the gate, then uses its members.
    Q_INVOKABLE int blocking() {
        // Must be set before started is released: once the test gets past that semaphore, it
        // relies on the destructor seeing the job as running.
        running = true;
        started.release();
        // The time limit keeps a failed test from holding the pool thread forever.
        gate.tryAcquire(1, 10000);
        note();
        // Touches members after the gate on purpose: with the target deleted too early, this would
        // write to freed memory.
        label = QStringLiteral("ran to its end");
        running = false;
        return calls;
    }

private:
    void note() {
        ranOn = QThread::currentThread();
        ++calls;
    }
};

// Records each answer as JSON, with the thread it arrived on.
class Recorder : public QObject {
    Q_OBJECT

public:
    // The three lists grow together, so one index describes one answer. An answer without an
    // object stores nullptr.
    QStringList answers;
    QList<QThread*> threads;
    QList<QObject*> objects;

    Q_INVOKABLE void record(const QString& json) { recordObject(json, nullptr); }
    Q_INVOKABLE void recordObject(const QString& json, QObject* object) {
        answers.append(json);
        threads.append(QThread::currentThread());
        objects.append(object);
    }
};

class QuickConcurrentTest : public ::testing::Test {
protected:
    QuickConcurrentTest() {
        // The type id is found only if the QuickToolkit module was registered before the fixture
        // is built.
        const int id = qmlTypeId("QuickToolkit", 1, 0, "QuickConcurrent");
        concurrent = engine.singletonInstance<QuickConcurrent*>(id);
        engine.globalObject().setProperty("recorder", engine.newQObject(&recorder));
        // Recorder and target are members of the fixture. Without C++ ownership the script engine
        // could garbage collect these parentless objects and delete memory it did not allocate.
        QJSEngine::setObjectOwnership(&recorder, QJSEngine::CppOwnership);
        QJSEngine::setObjectOwnership(&target, QJSEngine::CppOwnership);
        // Sorts answers into three shapes. A list of objects is recorded by object names, a single
        // object by its name together with its pointer, and anything else as the plain argument
        // list. The test for a truthy value comes first because typeof null is "object". A refusal
        // passes one argument, so it is recorded as ["Invoke Error"].
        callback = engine.evaluate(R"((function () {
            var args = Array.prototype.slice.call(arguments);
            var value = args[1];
            var object = (value && typeof value === "object" && !Array.isArray(value)) ? value : null;
            if (Array.isArray(value) && value.length > 0 && typeof value[0] === "object")
                recorder.record(JSON.stringify([args[0], value.map(function (o) { return o.objectName; })]));
            else if (object)
                recorder.recordObject(JSON.stringify([args[0], object.objectName]), object);
            else
                recorder.record(JSON.stringify(args));
        }))");
    }

    void run(QObject* obj, const QString& member, const QVariantList& args) {
        concurrent->run(obj, member, args, callback);
    }

    // Waiting has to run the event loop, since answers are delivered to this thread through it;
    // merely sleeping would not let them in.
    bool waitForAnswers(int count) {
        return QTest::qWaitFor([&] { return recorder.answers.size() >= count; }, 10000);
    }

    // Declared first and so destroyed last: callback holds a value that belongs to this engine.
    QQmlEngine engine;
    QuickConcurrent* concurrent = nullptr;
    Recorder recorder;
    Target target;
    QJSValue callback;
};

}  // namespace

TEST_F(QuickConcurrentTest, RefusalsAnswerBeforeRunReturns) {
    ASSERT_TRUE(concurrent);
    // In order: an unknown method, too few arguments, a void result, an unsupported result type,
    // text that is no number, an object of the wrong class, and too many parameters.
    const struct {
        const char* member;
        QVariantList args;
    } cases[] = {
        {"noSuchMethod()", {}},
        {"sum(int,int)", {1}},
        {"nothing()", {}},
        {"unsupported()", {}},
        {"sum(int,int)", {"not a number", 2}},
        {"length(QuickToolkit::PackedRealArray*)", {QVariant::fromValue(static_cast<QObject*>(&recorder))}},
        {"seven(int,int,int,int,int,int,int)", {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        recorder.answers.clear();
        run(&target, c.member, c.args);
        // No event loop runs between the call and this check, so the answer can only have come
        // from within run().
        ASSERT_EQ(recorder.answers.size(), 1) << c.member;
        EXPECT_EQ(recorder.answers.first(), R"(["Invoke Error"])") << c.member;
    }
    run(nullptr, "sum(int,int)", {1, 2});
    EXPECT_EQ(recorder.answers.last(), R"(["Invoke Error"])");
    // Lets a job that was started in spite of the refusal finish first; otherwise the zero below
    // could be read too early.
    QThreadPool::globalInstance()->waitForDone(10000);
    EXPECT_EQ(target.calls, 0);
}

TEST_F(QuickConcurrentTest, EachResultTypeReachesTheScriptOnTheGuiThread) {
    // Lives on the stack, which works because the loop waits for each answer before moving on.
    PackedRealArray array({1, 2, 3});
    const struct {
        const char* member;
        QVariantList args;
        const char* expected;
    } cases[] = {
        {"doubles(int)", {2}, "[null,[0.5,0.5]]"},
        {"unsignedValue()", {}, "[null,4000000000]"},
        // Spaces as a script writes them, and an extra argument that is ignored.
        {"sum( int, int )", {2.0, "3", 99}, "[null,5]"},
        {"flag()", {}, "[null,true]"},
        {"shortValue()", {}, "[null,65535]"},
        {"greet(QString)", {"you"}, R"([null,"hello you"])"},
        {"big()", {}, "[null,1099511627776]"},
        {"made()", {}, R"([null,"made"])"},
        {"several()", {}, R"([null,["first","second"]])"},
        {"length(QuickToolkit::PackedRealArray*)", {QVariant::fromValue(static_cast<QObject*>(&array))}, "[null,3]"},
        {"length(QuickToolkit::PackedRealArray*)", {QVariant::fromValue(nullptr)}, "[null,-1]"},
    };
    for (const auto& c : cases) {
        recorder.answers.clear();
        recorder.threads.clear();
        // Cleared so that the thread seen below comes from this call and not from the previous
        // one.
        target.ranOn = nullptr;
        run(&target, c.member, c.args);
        // Even a job that has already finished cannot have answered yet, because its answer waits
        // for the event loop.
        EXPECT_TRUE(recorder.answers.isEmpty()) << "answered before the job ran: " << c.member;
        ASSERT_TRUE(waitForAnswers(1)) << c.member;
        EXPECT_EQ(recorder.answers.first(), c.expected) << c.member;
        EXPECT_EQ(recorder.threads.first(), QThread::currentThread()) << c.member;
        EXPECT_NE(target.ranOn.load(), QThread::currentThread()) << c.member;
    }
}

TEST_F(QuickConcurrentTest, AnObjectMadeByTheJobBelongsToTheGuiThread) {
    run(&target, "made()", {});
    ASSERT_TRUE(waitForAnswers(1));
    QObject* made = recorder.objects.first();
    ASSERT_TRUE(made);
    // A QObject starts out tied to the thread that created it, here a pool thread, so it has to be
    // moved before the script gets it.
    EXPECT_EQ(made->thread(), QThread::currentThread());
}

TEST_F(QuickConcurrentTest, ATargetDeletedWhileItsJobRunsWaitsForItAndDropsTheAnswer) {
    // The QPointer turns null when the object dies, which is how the test sees the deletion.
    // Nothing else owns the target after release(); deleteLater() ends its life.
    QPointer<Target> doomed = std::make_unique<Target>().release();
    run(doomed, "blocking()", {});
    // Waits until the method is really running; otherwise the deletion could come before the job
    // starts and test something else.
    ASSERT_TRUE(Target::started.tryAcquire(1, 10000));
    doomed->deleteLater();
    // Delivers the deferred deletion now instead of at the next return to the event loop, so it
    // hits the job while the gate is closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(doomed) << "deleted while its method runs";
    Target::gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return doomed.isNull(); }, 10000)) << "the deletion never happened";
    EXPECT_FALSE(Target::destroyedWhileRunning);
    EXPECT_TRUE(recorder.answers.isEmpty());

    // A later call on a live target still answers.
    run(&target, "flag()", {});
    ASSERT_TRUE(waitForAnswers(1));
    // Being the first entry, this also shows that the dropped answer did not turn up late.
    EXPECT_EQ(recorder.answers.first(), "[null,true]");
}

#include "QuickConcurrentTest.moc"

#include "framework/quicktoolkit/QuickConcurrent.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <array>
#include <atomic>
#include <memory>

Q_LOGGING_CATEGORY(lcQuickConcurrent, "tk.quick")

namespace QuickToolkit {

namespace {

constexpr int kMaxParameters = 6;
const QString kInvokeError = QStringLiteral("Invoke Error");

bool isObjectPointer(QMetaType type) {
    return type.flags().testFlag(QMetaType::PointerToQObject);
}

bool isRunnableReturnType(QMetaType type) {
    static const std::array<QMetaType, 8> kTypes{
        QMetaType::fromType<QList<qreal>>(), QMetaType::fromType<uint>(),      QMetaType::fromType<int>(),
        QMetaType::fromType<bool>(),         QMetaType::fromType<ushort>(),    QMetaType::fromType<QString>(),
        QMetaType::fromType<qlonglong>(),    QMetaType::fromType<QObjectList>(),
    };
    if (isObjectPointer(type))
        return true;
    for (QMetaType known : kTypes)
        if (known == type)
            return true;
    return false;
}

// Converts a copy of the argument to the parameter's type. A null from a script stands for a
// null object pointer.
bool convertArgument(QVariant& value, QMetaType target) {
    if (!target.isValid())
        return false;
    if (value.metaType() == target)
        return true;
    if (isObjectPointer(target) && (!value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>())) {
        value = QVariant(target, nullptr);
        return true;
    }
    return value.canConvert(target) && value.convert(target);
}

// A QObject made by the job belongs to the pool thread; hand it to the target's thread before
// a script sees it. Objects the job did not make (or that have a parent) stay where they are.
void adopt(QObject* object, QThread* home) {
    if (object && !object->parent() && object->thread() == QThread::currentThread())
        object->moveToThread(home);
}

void adoptResult(QVariant& result, QThread* home) {
    if (isObjectPointer(result.metaType())) {
        adopt(*static_cast<QObject* const*>(result.constData()), home);
    } else if (result.metaType() == QMetaType::fromType<QObjectList>()) {
        for (QObject* object : *static_cast<const QObjectList*>(result.constData()))
            adopt(object, home);
    }
}

QJSValue toScript(QJSEngine& engine, const QVariant& result) {
    if (isObjectPointer(result.metaType()))
        return engine.newQObject(*static_cast<QObject* const*>(result.constData()));
    if (result.metaType() == QMetaType::fromType<QObjectList>()) {
        const auto& objects = *static_cast<const QObjectList*>(result.constData());
        QJSValue array = engine.newArray(static_cast<uint>(objects.size()));
        for (qsizetype i = 0; i < objects.size(); ++i)
            array.setProperty(static_cast<quint32>(i), engine.newQObject(objects[i]));
        return array;
    }
    if (result.metaType() == QMetaType::fromType<QList<qreal>>()) {
        // A real array, not a wrapped sequence, so that scripts can use every array method.
        const auto& values = *static_cast<const QList<qreal>*>(result.constData());
        QJSValue array = engine.newArray(static_cast<uint>(values.size()));
        for (qsizetype i = 0; i < values.size(); ++i)
            array.setProperty(static_cast<quint32>(i), values[i]);
        return array;
    }
    return engine.toScriptValue(result);
}

// Keeps a target alive while its jobs run: a deletion requested meanwhile (deleteLater, a
// script's destroy(), the script collector) waits until the last of them has ended, and their
// answers are dropped. A child of the target and a filter on it, so it lives in its thread.
class JobGuard : public QObject {
public:
    static JobGuard* of(QObject* target) {
        for (QObject* child : target->children())
            if (auto* guard = dynamic_cast<JobGuard*>(child))
                return guard;
        auto* guard = std::make_unique<JobGuard>(target).release();
        target->installEventFilter(guard);
        // A plain delete cannot be held off. The target announces its end before its children
        // go, so the guard still hears it and a job still queued never calls into it.
        connect(target, &QObject::destroyed, guard, [guard] {
            guard->alive->store(false);
            if (guard->m_running > 0)
                qCCritical(lcQuickConcurrent) << "target deleted while a background call on it runs";
        });
        return guard;
    }

    explicit JobGuard(QObject* target) : QObject(target) {}

    // Cleared once the target is going: a job that has not started yet then never calls it.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

    void jobStarted() { ++m_running; }

    // Returns whether the job's answer may still be given.
    bool jobEnded() {
        --m_running;
        if (!m_deletionPending)
            return true;
        if (m_running == 0)
            parent()->deleteLater();
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent() || event->type() != QEvent::DeferredDelete || m_running == 0)
            return false;
        m_deletionPending = true;
        alive->store(false);
        return true;
    }

private:
    int m_running = 0;
    bool m_deletionPending = false;
};

void answer(QJSValue callback, const QJSValueList& arguments) {
    if (!callback.isCallable())
        return;
    const QJSValue returned = callback.call(arguments);
    if (returned.isError())
        qCWarning(lcQuickConcurrent) << "callback threw:" << returned.toString();
}

}  // namespace

void QuickConcurrent::run(QObject* obj, const QString& member, const QVariantList& args, const QJSValue& callback) {
    auto refuse = [&callback](const char* why) {
        qCWarning(lcQuickConcurrent) << "background call refused:" << why;
        answer(callback, {QJSValue(kInvokeError)});
    };
    QJSEngine* engine = qjsEngine(this);
    if (!engine && obj)
        engine = qjsEngine(obj);
    if (!obj || !engine)
        return refuse("no target or no script engine");

    const QByteArray signature = QMetaObject::normalizedSignature(member.toUtf8().constData());
    const int index = obj->metaObject()->indexOfMethod(signature.constData());
    if (index < 0)
        return refuse(signature.constData());
    const QMetaMethod method = obj->metaObject()->method(index);
    const int parameterCount = method.parameterCount();
    if (args.size() < parameterCount)
        return refuse("too few arguments");
    if (parameterCount > kMaxParameters)
        return refuse("too many parameters");
    if (!isRunnableReturnType(method.returnMetaType()))
        return refuse("return type");

    QVariantList converted;
    converted.reserve(parameterCount);
    for (int i = 0; i < parameterCount; ++i) {
        QVariant value = args.at(i);
        if (!convertArgument(value, method.parameterMetaType(i)))
            return refuse("argument does not convert");
        converted.append(value);
    }

    // A child of the target: it dies with it, and the answer with it.
    auto* watcher = std::make_unique<QFutureWatcher<QVariant>>(obj).release();
    JobGuard* guard = JobGuard::of(obj);
    guard->jobStarted();
    auto alive = guard->alive;
    QPointer<QJSEngine> scriptEngine(engine);
    connect(watcher, &QFutureWatcherBase::finished, obj, [watcher, guard, scriptEngine, callback] {
        watcher->deleteLater();
        const QVariant result = watcher->result();
        if (!guard->jobEnded() || !scriptEngine)
            return;
        answer(callback, {QJSValue(QJSValue::NullValue), toScript(*scriptEngine, result)});
    });

    QThread* home = obj->thread();
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [obj, method, converted, alive, home] {
        QVariant result(method.returnMetaType());
        if (!alive->load())
            return result;
        std::array<QGenericArgument, kMaxParameters> a{};
        for (int i = 0; i < converted.size(); ++i)
            a[static_cast<size_t>(i)] = QGenericArgument(converted[i].metaType().name(), converted[i].constData());
        const bool called =
            method.invoke(obj, Qt::DirectConnection, QGenericReturnArgument(method.typeName(), result.data()), a[0],
                          a[1], a[2], a[3], a[4], a[5]);
        if (!called)
            result = QVariant(method.returnMetaType());
        adoptResult(result, home);
        return result;
    }));
}

}  // namespace QuickToolkit

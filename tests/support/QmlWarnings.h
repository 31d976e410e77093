#pragma once
// Makes every warning a QML engine reports (a failed binding, a type error, an object lost
// during incubation) count against the test that is running: a screen that warns is broken
// even when everything it was asked to show is there.

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlError>
#include <QTest>

#include <functional>

namespace TestSupport {

// Calls onWarning with each warning's text, as the engine reports it.
inline void watchQmlWarnings(QQmlEngine* engine, std::function<void(const QString&)> onWarning) {
    QObject::connect(engine, &QQmlEngine::warnings, engine, [onWarning](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings)
            onWarning(warning.toString());
    });
}

// For Qt Quick Test programs: the test function running when the warning comes fails.
inline void failQuickTestsOnQmlWarnings(QQmlEngine* engine) {
    watchQmlWarnings(engine, [](const QString& text) {
        QTest::qFail(qPrintable(QStringLiteral("QML warning: ") + text), __FILE__, __LINE__);
    });
}

}  // namespace TestSupport

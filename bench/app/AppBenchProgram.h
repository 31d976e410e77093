#pragma once
// Starting the program for the benchmarks that drive its main window, and the waits they share.
// Two ways in: the real program as main.cpp starts it (RealProgram), and the real main window
// over the screen tests' fake mixer (startOverFakeWorld, for the benchmarks that link that
// world). Both run offscreen and return once the main view behind the launch screen is ready.

#include "app/TK46ControllerApplication.h"
#include "support/QuickItemSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

#if __has_include("ScreensTestWorld.h")
#include "ScreensTestWorld.h"
#endif

namespace AppBench {

// Runs the event loop until pred holds; false when ms ran out first.
inline bool waitFor(const std::function<bool()>& pred, int ms = 30000, int sliceMs = 5) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, sliceMs);
    }
    return true;
}

using TestSupport::find;

inline bool mainViewReady(QQuickWindow* window, int ms = 60000) {
    return window && waitFor([window] { return window->property("mainViewReady").toBool(); }, ms);
}

// The real program in fresh user folders. The program's name picks its settings file, which
// `prepare` may fill (given the configuration folder) before the program starts; the
// environment may be set there too.
class RealProgram {
public:
    QQuickWindow* start(const char* name, const std::function<void(const QString& configDir)>& prepare = {}) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const QString config = m_home.path() + QStringLiteral("/config");
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toLocal8Bit());
        if (prepare)
            prepare(config);
        m_name = name;
        m_argv[0] = m_name.data();
        m_app = std::make_unique<TK46ControllerApplication>(m_argc, m_argv);
        m_window = qobject_cast<QQuickWindow*>(m_app->engine()->rootObjects().value(0));
        return mainViewReady(m_window) ? m_window : nullptr;
    }
    QQuickWindow* window() const { return m_window; }

private:
    QTemporaryDir m_home;
    std::string m_name;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<TK46ControllerApplication> m_app;
    QQuickWindow* m_window = nullptr;
};

#if __has_include("ScreensTestWorld.h")
// The real main window over the fake mixer of the screen tests; the application object lives
// as long as the process.
inline QQuickWindow* startOverFakeWorld(const char* name, std::unique_ptr<QQmlApplicationEngine>& engine) {
    static int argc = 1;
    static std::string programName;
    static char* argv[] = {nullptr, nullptr};
    programName = name;
    argv[0] = programName.data();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    std::make_unique<QGuiApplication>(argc, argv).release();
    ScreensTestWorld::prepareApplication();
    engine = std::make_unique<QQmlApplicationEngine>();
    ScreensTestWorld::installInto(engine.get());
    engine->load(QUrl(QStringLiteral("qrc:/TKController/main.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().value(0));
    return mainViewReady(window) ? window : nullptr;
}
#endif

}  // namespace AppBench

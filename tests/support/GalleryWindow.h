#pragma once
// What the gallery programs share: they load one QML window and grab it to PNG files for a
// person to look at.
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <functional>

namespace GalleryWindow {

// The application's own fonts, where the machine has them, so texts look as users see them.
inline void addApplicationFonts() {
    for (const char* f : {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                          "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"}) {
        if (QFileInfo::exists(QString::fromLatin1(f)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(f));
    }
}

// The window loaded from a QML file, or null when it does not load.
inline QQuickWindow* load(QQmlApplicationEngine& engine, const char* qmlFile) {
    engine.load(QUrl::fromLocalFile(QString::fromLocal8Bit(qmlFile)));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(engine.rootObjects().first());
}

// After delayMs, saves the window to path (a failure sets result to 1), then runs next, or
// quits the application when there is no next step.
inline void grabLater(QQuickWindow* window, int delayMs, const QString& path, int& result,
                      std::function<void()> next = {}) {
    QTimer::singleShot(delayMs, window, [window, path, &result, next] {
        if (!window->grabWindow().save(path))
            result = 1;
        if (next)
            next();
        else
            QCoreApplication::quit();
    });
}

}  // namespace GalleryWindow

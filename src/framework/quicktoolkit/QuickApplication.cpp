/*
 * Exposes the GUI application's screens and relays its screen signals.
 */
#include "framework/quicktoolkit/QuickApplication.h"

#include <QGuiApplication>

namespace QuickToolkit {

QuickApplication::QuickApplication(QObject* parent) : QObject(parent) {
    // The cast gives null without a GUI application. Connections are made only here, so the
    // application object must exist first.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::screenAdded, this, &QuickApplication::screensChanged);
        connect(app, &QGuiApplication::screenRemoved, this, &QuickApplication::screensChanged);
    }
}

QList<QScreen*> QuickApplication::screens() const {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    return QGuiApplication::screens();
}

}  // namespace QuickToolkit

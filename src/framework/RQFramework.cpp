/*
 * Starts the QML side of the framework: it keeps the type registration linked in, creates the
 * screen object and passes language settings to their service. The functions share one guarded
 * pointer to the screen. The engine owns that object as its parent, and the pointer turns null by
 * itself when the object is destroyed.
 */
#include "framework/RQFramework.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <new>

#include "framework/RQLanguageSelectorService.h"
#include "framework/RQScreen.h"
#include "platform/RAssert.h"

// Written by the QML type registrar for this module. The engine runs it when a document
// first imports ruvaka.rqframework; referring to it keeps the registration linked in.
void qml_register_types_ruvaka_rqframework();

namespace {
QPointer<RQScreen>& screenObject() {
    static QPointer<RQScreen> screen;
    return screen;
}
}  // namespace

void RQFramework::initialize(QCoreApplication* application, QQmlApplicationEngine* engine, const QUrl& mainUrl) {
    // The function is only referred to, not called; volatile stops the compiler from dropping the
    // otherwise unused pointer.
    static void (*volatile const registration)() = &qml_register_types_ruvaka_rqframework;
    (void)registration;

    if (!engine)
        return;
    R_ASSERT(application, "RQFramework::initialize: an engine needs the application");

    RQScreen* screen = new (std::nothrow) RQScreen(engine);
    screenObject() = screen;

    // Queued, so the margins are refreshed from the event loop and not inside the engine's own
    // signal. The screen may be gone by then, hence the lookup and null check in the handler.
    QObject::connect(
        engine, &QQmlApplicationEngine::objectCreated, application,
        [mainUrl](QObject* object, const QUrl& url) {
            if (!object && url == mainUrl)
                return;
            if (RQScreen* s = screenObject().data())
                s->updateSafeAreaMargins();
        },
        Qt::QueuedConnection);
}

void RQFramework::installLanguages(const QString& defaultLanguage, const QString& translationDirectory,
                                   const QVariantMap& languages) {
    RQLanguageSelectorService::instance().install(defaultLanguage, translationDirectory, languages);
}

RQScreen* RQFramework::screen() {
    return screenObject().data();
}

RQScreen* RQFramework::screenFor(QQmlEngine* engine) {
    RQScreen* screen = screenObject().data();
    if (screen && screen->parent() == engine)
        return screen;
    screen = new RQScreen(engine);
    // Fills only an empty slot: a screen made for a second engine does not displace the first, so
    // screen() keeps returning the same object.
    if (!screenObject())
        screenObject() = screen;
    return screen;
}

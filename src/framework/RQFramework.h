#pragma once
#include <QString>
#include <QUrl>
#include <QVariantMap>

class QCoreApplication;
class QQmlApplicationEngine;
class QQmlEngine;
class RQScreen;

// Start-up entry of the user-interface framework; called once on the GUI thread after the
// QML engine exists and before the main document loads.
class RQFramework {
public:
    // Makes the types of ruvaka.rqframework 1.0 known to QML. With an engine it also creates
    // the screen object and refreshes its margins whenever the engine has created a root
    // object (but not for a failed load of mainUrl, which the application handles itself).
    static void initialize(QCoreApplication* application, QQmlApplicationEngine* engine, const QUrl& mainUrl);

    // Offers the languages (code -> display name) and selects the default one.
    static void installLanguages(const QString& defaultLanguage, const QString& translationDirectory,
                                 const QVariantMap& languages);

    // The process-wide screen object; null before initialize and after its engine is gone.
    static RQScreen* screen();

    // The screen object QML gets in that engine: the one made by initialize when it belongs
    // to that engine, otherwise a new one owned by it.
    static RQScreen* screenFor(QQmlEngine* engine);
};

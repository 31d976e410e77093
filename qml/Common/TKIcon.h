#pragma once
#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Tinted icons for QML: tinted(url, colour) gives an image source that draws the icon's
// shape in that colour. Done on the image itself, because effect items do not draw under
// every scene-graph backend.
class TKIcon : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Adds the "tkicon" image provider to the engine when it has none yet.
    static TKIcon* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Q_INVOKABLE QString tinted(const QUrl& source, const QColor& color) const;
};

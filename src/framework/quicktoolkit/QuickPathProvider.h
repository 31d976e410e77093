#pragma once
#include <QObject>
#include <QUrl>

namespace QuickToolkit {

class QuickPath;

// The QML singleton "NewPath": makes path objects for scripts.
class QuickPathProvider : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // A local file's path, a ":/" resource path for a qrc URL, or an empty path for any other URL.
    Q_INVOKABLE QuickToolkit::QuickPath* fromUrl(const QUrl& url) const;
    Q_INVOKABLE QuickToolkit::QuickPath* fromPath(const QString& path) const;
};

}  // namespace QuickToolkit

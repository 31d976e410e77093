/*
 * Turns URLs and path strings from scripts into engine-owned path objects through
 * QuickPath::make().
 */
#include "framework/quicktoolkit/QuickPathProvider.h"

#include "framework/quicktoolkit/QuickPath.h"

namespace QuickToolkit {

QuickPath* QuickPathProvider::fromUrl(const QUrl& url) const {
    if (url.isLocalFile())
        return QuickPath::make(url.toLocalFile());
    // "qrc:/a/b.png" becomes ":/a/b.png", the form in which QFile opens resources.
    if (url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0)
        return QuickPath::make(QLatin1Char(':') + url.path());
    return QuickPath::make(QString());
}

QuickPath* QuickPathProvider::fromPath(const QString& path) const {
    return QuickPath::make(path);
}

}  // namespace QuickToolkit

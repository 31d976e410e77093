/*
 * Recolours icons through an image provider. tinted() packs the colour and the percent-encoded
 * source into an image URL; when that URL is loaded, the provider splits the id again, reads the
 * picture and fills its shape with the colour. create() and tinted() both install the provider on
 * demand.
 */
#include "TKIcon.h"

#include <QImageReader>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickImageProvider>

namespace {

const QString kProvider = QStringLiteral("tkicon");

// Image id: "<AARRGGBB>/<percent-encoded url>".
class TintedIconProvider : public QQuickImageProvider {
public:
    TintedIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override {
        const qsizetype slash = id.indexOf(QLatin1Char('/'));
        // An id without a slash, or with nothing before it, names no colour and gives a null
        // image.
        if (slash <= 0)
            return QImage();
        const QColor color(QLatin1Char('#') + id.left(slash));
        const QUrl url(QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8()));
        // QImageReader wants a resource as a colon path: qrc:/a/b.svg becomes :/a/b.svg.
        QString path = url.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + url.path() : url.toLocalFile();
        if (path.isEmpty())
            path = url.toString();
        QImageReader reader(path);
        if (requestedSize.isValid() && !requestedSize.isEmpty())
            reader.setScaledSize(requestedSize);
        QImage image = reader.read();
        if (image.isNull())
            return image;
        // SourceIn needs an alpha channel, and QPainter cannot paint on indexed images.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Keep the shape (alpha), take the colour.
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
        painter.end();
        if (size)
            *size = image.size();
        return image;
    }
};

void ensureProvider(QQmlEngine* engine) {
    if (engine && !engine->imageProvider(kProvider))
        engine->addImageProvider(kProvider, new TintedIconProvider);
}

}  // namespace

TKIcon* TKIcon::create(QQmlEngine* qmlEngine, QJSEngine*) {
    ensureProvider(qmlEngine);
    return new TKIcon;
}

QString TKIcon::tinted(const QUrl& source, const QColor& color) const {
    if (source.isEmpty())
        return QString();
    // Also when the engine made the singleton without create().
    ensureProvider(qmlEngine(this));
    // mid(1) drops the '#', which would start a URL fragment. Encoding the source also hides its
    // slashes, so the id's first slash is the separator.
    return QStringLiteral("image://%1/%2/%3")
        .arg(kProvider, color.name(QColor::HexArgb).mid(1),
             QString::fromLatin1(QUrl::toPercentEncoding(source.toString())));
}

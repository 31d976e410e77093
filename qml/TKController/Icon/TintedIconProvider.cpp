/*
 * Splits an image id into a path and a query, settles colour and size, and returns the cached
 * picture for that combination or renders the SVG and caches it. The lock covers only the cache
 * accesses, so slow renders on several threads do not wait for each other.
 */
#include "TintedIconProvider.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>
#include <QUrlQuery>

namespace {

QString localPath(const QString& path) {
    if (path.startsWith(QLatin1String("qrc:")))
        return QLatin1Char(':') + QUrl(path).path();
    if (path.startsWith(QLatin1String("file:")))
        return QUrl(path).toLocalFile();
    return path;
}

}  // namespace

// Entries are inserted at the default cost of 1, so the cache holds up to 200 images whatever
// their size.
TintedIconProvider::TintedIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image), m_cache(200) {}

QImage TintedIconProvider::render(const QString& path, const QColor& color, int size) {
    QSvgRenderer renderer(localPath(path));
    if (!renderer.isValid() || size <= 0)
        return QImage();
    QSizeF natural = renderer.defaultSize();
    if (natural.isEmpty())
        natural = QSizeF(size, size);
    // Art of 48 by 24 at size 16 gives 16 by 8.
    QSize target = natural.scaled(QSizeF(size, size), Qt::KeepAspectRatio).toSize();
    // Very thin art can round to zero on one side, which would make a null image.
    target = target.expandedTo(QSize(1, 1));
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p);
    // Keep the art's coverage, replace its colour.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), color);
    p.end();
    return image;
}

QImage TintedIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const int q = id.indexOf(QLatin1Char('?'));
    const QString path = q < 0 ? id : id.left(q);
    const QUrlQuery query(q < 0 ? QString() : id.mid(q + 1));
    QColor color(query.queryItemValue(QStringLiteral("c"), QUrl::FullyDecoded));
    if (!color.isValid())
        color = Qt::black;
    int px = query.queryItemValue(QStringLiteral("s")).toInt();
    // A valid requested size overrides the s value, and its longer side counts: 0 by 40 gives 40.
    if (requestedSize.isValid())
        px = qMax(requestedSize.width(), requestedSize.height());
    if (px <= 0)
        px = 24;
    const QString key = path + QLatin1Char('|') + color.name(QColor::HexArgb) + QLatin1Char('|') +
                        QString::number(px);
    QImage result;
    {
        QMutexLocker lock(&m_lock);
        // Copied under the lock, because another thread's insert may evict and delete the cached
        // object.
        if (QImage* cached = m_cache.object(key))
            result = *cached;
    }
    if (result.isNull()) {
        result = render(path, color, px);
        // A failed render is not cached, so the next request tries again.
        if (!result.isNull()) {
            QMutexLocker lock(&m_lock);
            m_cache.insert(key, new QImage(result));
        }
    }
    if (size)
        *size = result.size();
    return result;
}

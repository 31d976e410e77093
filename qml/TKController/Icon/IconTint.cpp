/*
 * Builds image URLs that carry an icon's path, colour and size for the tinted provider, which is
 * installed when QML begins creating the object, before its bindings run.
 */
#include "IconTint.h"

#include <QQmlEngine>

#include "TintedIconProvider.h"

IconTint::IconTint(QObject* parent) : QObject(parent) {}

void IconTint::classBegin() {
    QQmlEngine* engine = qmlEngine(this);
    if (engine && !engine->imageProvider(QLatin1String(TintedIconProvider::kProviderId)))
        engine->addImageProvider(QLatin1String(TintedIconProvider::kProviderId), new TintedIconProvider);
}

QUrl IconTint::url(const QUrl& source, const QColor& color, int size) const {
    if (source.isEmpty())
        return QUrl();
    QString path = source.toString();
    if (source.scheme() == QLatin1String("qrc"))
        path = QStringLiteral("qrc:") + source.path();
    const QColor c = color.isValid() ? color : QColor(Qt::black);
    // The colour's '#' is encoded as %23; left bare it would start a fragment.
    return QUrl(QStringLiteral("image://") + QLatin1String(TintedIconProvider::kProviderId) +
                QLatin1Char('/') + path + QStringLiteral("?c=") +
                QString::fromLatin1(QUrl::toPercentEncoding(c.name(QColor::HexArgb))) +
                QStringLiteral("&s=") + QString::number(qMax(1, size)));
}

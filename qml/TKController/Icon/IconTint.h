#pragma once
#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Builds the addresses of tinted icons. Creating one installs the image provider into its
// engine, so no start-up code has to remember to.
class IconTint : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
public:
    explicit IconTint(QObject* parent = nullptr);

    // "image://tinted/<path>?c=%23aarrggbb&s=<size>"; an empty source gives an empty url.
    Q_INVOKABLE QUrl url(const QUrl& source, const QColor& color, int size) const;

    void classBegin() override;
    void componentComplete() override {}
};

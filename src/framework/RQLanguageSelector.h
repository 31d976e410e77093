#pragma once
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Reads and switches the language of the whole application; every selector shows the same
// state and is told of every change.
class RQLanguageSelector : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentLanguage READ currentLanguage WRITE setCurrentLanguage NOTIFY currentLanguageChanged)
    Q_PROPERTY(QVariantMap languages READ languages CONSTANT)

public:
    explicit RQLanguageSelector(QObject* parent = nullptr);
    ~RQLanguageSelector() override;

    QString currentLanguage() const;
    void setCurrentLanguage(const QString& code);
    QVariantMap languages() const;

signals:
    void currentLanguageChanged();
};

#pragma once
#include <QObject>
#include <QRectF>
#include <QString>
#include <QUrl>

namespace ShareUtility {

// A platform's share sheet.
class PlatformShareActivity : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void share(const QString& text, const QUrl& url, const QRectF& popoverSourceRect) = 0;
};

// Desktops have no share sheet: sharing does nothing.
class DummyShareActivity : public PlatformShareActivity {
    Q_OBJECT

public:
    using PlatformShareActivity::PlatformShareActivity;
    void share(const QString&, const QUrl&, const QRectF&) override {}
};

// The share sheet for documents, over the platform's backend. Returns at once.
class ShareActivity : public QObject {
    Q_OBJECT

public:
    explicit ShareActivity(QObject* parent = nullptr);

    Q_INVOKABLE void share(const QString& text, const QUrl& url, const QRectF& popoverSourceRect = {});

private:
    PlatformShareActivity* m_backend;  // a child
};

}  // namespace ShareUtility

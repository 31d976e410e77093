#pragma once
#include <QMargins>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>
#include <functional>


class QQmlEngine;
class QJSEngine;

// Layout facts of the main window: safe-area margins, orientation and a point size
// corrected for the screen's resolution. One per process, a QML singleton.
class RQScreen : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(int safeAreaTopMargin READ safeAreaTopMargin NOTIFY safeAreaTopMarginChanged)
    Q_PROPERTY(int safeAreaLeftMargin READ safeAreaLeftMargin NOTIFY safeAreaLeftMarginChanged)
    Q_PROPERTY(int safeAreaBottomMargin READ safeAreaBottomMargin NOTIFY safeAreaBottomMarginChanged)
    Q_PROPERTY(int safeAreaRightMargin READ safeAreaRightMargin NOTIFY safeAreaRightMarginChanged)
    Q_PROPERTY(Orientation orientation READ orientation NOTIFY orientationChanged)

public:
    enum Orientation {
        InvalidOrientation = -1,
        Uninitialized = 0,
        Portrait = 1,
        Landscape = 2,
        NumberOfOrientations = 3
    };
    Q_ENUM(Orientation)

    // Where the margins of a window with a native window come from. Desktop platforms have
    // no covered areas, so the default gives zero; tests inject their own.
    using MarginsSource = std::function<QMargins(const QQuickWindow&)>;

    explicit RQScreen(QObject* parent = nullptr);
    ~RQScreen() override;

    // The QML engine asks for the process-wide instance made by RQFramework::initialize.
    static RQScreen* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    QQuickWindow* window() const;
    void setWindow(QQuickWindow* window);

    // Read anew on every call; zero without a window or before it has a native window.
    QMargins safeAreaMargins() const;
    int safeAreaTopMargin() const { return safeAreaMargins().top(); }
    int safeAreaLeftMargin() const { return safeAreaMargins().left(); }
    int safeAreaBottomMargin() const { return safeAreaMargins().bottom(); }
    int safeAreaRightMargin() const { return safeAreaMargins().right(); }
    void setSafeAreaMarginsSource(MarginsSource source);

    // Emits the change signal of every side that differs from the last known value.
    void updateSafeAreaMargins();

    Orientation orientation() const { return m_orientation; }

    // max(1, baseDpi / logical dpi of the primary screen * pointSize).
    Q_INVOKABLE double optimizePointSize(double pointSize, int baseDpi = 72) const;
    static double optimizePointSize(double pointSize, int baseDpi, double screenDpi);

signals:
    void windowChanged();
    void safeAreaTopMarginChanged();
    void safeAreaLeftMarginChanged();
    void safeAreaBottomMarginChanged();
    void safeAreaRightMarginChanged();
    void orientationChanged();

private:
    void updateOrientation();

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_widthConnection;
    Orientation m_orientation = Uninitialized;
    QMargins m_lastMargins;
    MarginsSource m_marginsSource;
};

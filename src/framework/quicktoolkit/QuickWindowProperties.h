#pragma once
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>

namespace QuickToolkit {

// The geometry of a window and of its frame, for documents that place windows. Values are
// empty or 0 without a target. GUI thread.
class QuickWindowProperties : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickWindow* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QRect geometry READ geometry NOTIFY geometryChanged)
    // Read when asked: the frame is known only once the window is shown.
    Q_PROPERTY(QRect frameGeometry READ frameGeometry CONSTANT)
    Q_PROPERTY(double leftFrameMargin READ leftFrameMargin CONSTANT)
    Q_PROPERTY(double rightFrameMargin READ rightFrameMargin CONSTANT)
    Q_PROPERTY(double topFrameMargin READ topFrameMargin CONSTANT)
    Q_PROPERTY(double bottomFrameMargin READ bottomFrameMargin CONSTANT)

public:
    using QObject::QObject;

    QQuickWindow* target() const { return m_target; }
    void setTarget(QQuickWindow* target);

    QRect geometry() const { return m_target ? m_target->geometry() : QRect(); }
    QRect frameGeometry() const { return m_target ? m_target->frameGeometry() : QRect(); }
    double leftFrameMargin() const { return m_target ? m_target->frameMargins().left() : 0; }
    double rightFrameMargin() const { return m_target ? m_target->frameMargins().right() : 0; }
    double topFrameMargin() const { return m_target ? m_target->frameMargins().top() : 0; }
    double bottomFrameMargin() const { return m_target ? m_target->frameMargins().bottom() : 0; }

signals:
    void targetChanged();
    void geometryChanged();

private:
    QPointer<QQuickWindow> m_target;
};

}  // namespace QuickToolkit

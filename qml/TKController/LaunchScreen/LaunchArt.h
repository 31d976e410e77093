#pragma once
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The launch screen's still picture: its layers (background, light and dark bands, product
// band, product and maker logos) painted once into one image the size of the item. One
// window-sized texture instead of ten layered ones keeps the first frame's uploads and
// memory small; the picture is the same.
class LaunchArt : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LaunchArt(QQuickItem* parent = nullptr);

    // The layers painted in order at a logical size, in device pixels of the given ratio.
    static QImage paint(const QSizeF& size, qreal devicePixelRatio);

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // The size the current texture was painted at; a new size paints again.
    QSizeF m_paintedSize;
};

#pragma once
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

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
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    struct Painting;

    // Paints in the background as soon as the size and the window are known, so that the
    // painting runs while the rest of the start-up does, not while the first frame waits.
    void startPainting();
    // The picture for this size and ratio: the background one when it matches (waiting for
    // it a bounded time), painted here otherwise.
    QImage takePicture(const QSizeF& size, qreal devicePixelRatio);

    std::shared_ptr<Painting> m_painting;
    // The size the current texture was painted at; a new size paints again.
    QSizeF m_paintedSize;
};

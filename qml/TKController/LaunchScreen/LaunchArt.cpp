#include "LaunchArt.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QSvgRenderer>

#include <memory>

namespace {

const QString kBase = QStringLiteral(":/TKController/LaunchScreen/");

constexpr qreal kBandHeight = 260;
constexpr qreal kProductBandHeight = 200;
// The light band's middle layer is wider than the window and centred on it.
constexpr qreal kWideLayerWidth = 1024;
constexpr qreal kMakerLogoX = 30;
constexpr qreal kMakerLogoY = 30;
constexpr qreal kMakerLogoWidth = 225;

void drawSvg(QPainter& painter, const QString& name, const QRectF& rect) {
    QSvgRenderer svg(kBase + name);
    svg.render(&painter, rect);
}

}  // namespace

LaunchArt::LaunchArt(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

QImage LaunchArt::paint(const QSizeF& size, qreal devicePixelRatio) {
    QImage image((size * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal w = size.width();
    const qreal h = size.height();

    drawSvg(painter, QStringLiteral("back.svg"), QRectF(0, 0, w, h));
    const QRectF upper(0, 0, w, kBandHeight);
    drawSvg(painter, QStringLiteral("back_wh_3.svg"), upper);
    drawSvg(painter, QStringLiteral("back_wh_2.svg"), QRectF((w - kWideLayerWidth) / 2, 0, kWideLayerWidth, kBandHeight));
    drawSvg(painter, QStringLiteral("back_wh_1.svg"), upper);
    const QRectF lower(0, h - kBandHeight, w, kBandHeight);
    drawSvg(painter, QStringLiteral("back_bk_3.svg"), lower);
    drawSvg(painter, QStringLiteral("back_bk_2.svg"), lower);
    drawSvg(painter, QStringLiteral("back_bk_1.svg"), lower);
    drawSvg(painter, QStringLiteral("back_TK_logo.svg"),
            QRectF(0, (h - kProductBandHeight) / 2, w, kProductBandHeight));

    // The product logo at its own size, centred.
    const QImage product(kBase + QStringLiteral("logo_TK46.png"));
    const QSizeF productSize = product.size();
    painter.drawImage(QRectF(QPointF((w - productSize.width()) / 2, (h - productSize.height()) / 2), productSize),
                      product);

    // The maker logo at a fixed width, its height from its own proportions.
    QSvgRenderer maker(kBase + QStringLiteral("logo_ruvaka.svg"));
    const QSizeF makerSize = maker.defaultSize();
    const qreal makerHeight =
        makerSize.isEmpty() ? 0 : qRound(kMakerLogoWidth * makerSize.height() / makerSize.width());
    maker.render(&painter, QRectF(kMakerLogoX, kMakerLogoY, kMakerLogoWidth, makerHeight));
    return image;
}

void LaunchArt::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* LaunchArt::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(oldNode);
    const QSizeF size = this->size();
    if (size.isEmpty()) {
        delete node;
        m_paintedSize = QSizeF();
        return nullptr;
    }
    if (node && m_paintedSize == size)
        return node;
    // Painted here, once the size is final, rather than at each step of the first layout.
    // The image is let go once it is a texture: only the texture stays.
    std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(paint(size, window()->effectiveDevicePixelRatio())));
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
    }
    node->setTexture(texture.release());
    node->setRect(QRectF(QPointF(0, 0), size));
    node->setFiltering(QSGTexture::Linear);
    m_paintedSize = size;
    return node;
}

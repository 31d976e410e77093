/*
 * Paints the launch picture on a pool thread once the item has a size and a window, then shows it
 * as one texture. startPainting() leaves a shared job in m_painting, the worker fills it and
 * signals, and takePicture() collects it or paints on the spot. The scene graph calls
 * updatePaintNode() while the GUI thread is blocked, so m_painting itself needs no lock.
 */
#include "LaunchArt.h"

#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QSvgRenderer>
#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

const QString kBase = QStringLiteral(":/TKController/LaunchScreen/");

// These measures are in logical pixels; the image's device pixel ratio scales them.
constexpr qreal kBandHeight = 260;
constexpr qreal kProductBandHeight = 200;
// The light band's middle layer is wider than the window and centred on it.
constexpr qreal kWideLayerWidth = 1024;
constexpr qreal kMakerLogoX = 30;
constexpr qreal kMakerLogoY = 30;
constexpr qreal kMakerLogoWidth = 225;
// A background painting takes a few tens of milliseconds; past this the frame paints its own.
constexpr std::chrono::seconds kPaintingWait{10};

// The drawing is stretched to fill the rectangle, whatever its own proportions.
void drawSvg(QPainter& painter, const QString& name, const QRectF& rect) {
    QSvgRenderer svg(kBase + name);
    svg.render(&painter, rect);
}

}  // namespace

// Shared with the pool thread that paints, which may outlive the item.
struct LaunchArt::Painting {
    QSizeF size;
    qreal devicePixelRatio = 1;
    // Guards finished and image. The size and ratio are set before the worker starts and stay
    // unchanged, so they are read without it.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    QImage image;
};

LaunchArt::LaunchArt(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

QImage LaunchArt::paint(const QSizeF& size, qreal devicePixelRatio) {
    // A 1000 by 600 item at ratio 1.5 gets 1500 by 900 pixels. Setting the ratio before the
    // painter opens lets everything below use logical coordinates.
    QImage image((size * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal w = size.width();
    const qreal h = size.height();

    // Painted back to front, so the order of these calls decides what covers what.
    drawSvg(painter, QStringLiteral("back.svg"), QRectF(0, 0, w, h));
    const QRectF upper(0, 0, w, kBandHeight);
    drawSvg(painter, QStringLiteral("back_wh_3.svg"), upper);
    // In a window 800 wide the layer starts at -112 and loses 112 pixels on each side.
    drawSvg(painter, QStringLiteral("back_wh_2.svg"), QRectF((w - kWideLayerWidth) / 2, 0, kWideLayerWidth, kBandHeight));
    drawSvg(painter, QStringLiteral("back_wh_1.svg"), upper);
    const QRectF lower(0, h - kBandHeight, w, kBandHeight);
    drawSvg(painter, QStringLiteral("back_bk_3.svg"), lower);
    drawSvg(painter, QStringLiteral("back_bk_2.svg"), lower);
    drawSvg(painter, QStringLiteral("back_bk_1.svg"), lower);
    drawSvg(painter, QStringLiteral("back_TK_logo.svg"),
            QRectF(0, (h - kProductBandHeight) / 2, w, kProductBandHeight));

    // The product logo at its own size, centred.
    // Read as the PNG it is: guessing the format would load every image plug-in first.
    QImageReader productReader(kBase + QStringLiteral("logo_TK46.png"), "png");
    productReader.setAutoDetectImageFormat(false);
    const QImage product = productReader.read();
    // Image pixels are taken as logical ones, so at ratio 2 each covers two device pixels each
    // way.
    const QSizeF productSize = product.size();
    painter.drawImage(QRectF(QPointF((w - productSize.width()) / 2, (h - productSize.height()) / 2), productSize),
                      product);

    // The maker logo at a fixed width, its height from its own proportions.
    QSvgRenderer maker(kBase + QStringLiteral("logo_ruvaka.svg"));
    const QSizeF makerSize = maker.defaultSize();
    // A logo of 300 by 100 becomes 225 by 75. The empty check avoids dividing by zero when the
    // file gives no size.
    const qreal makerHeight =
        makerSize.isEmpty() ? 0 : qRound(kMakerLogoWidth * makerSize.height() / makerSize.width());
    maker.render(&painter, QRectF(kMakerLogoX, kMakerLogoY, kMakerLogoWidth, makerHeight));
    return image;
}

void LaunchArt::startPainting() {
    QQuickWindow* win = window();
    const QSizeF size = this->size();
    if (!win || size.isEmpty())
        return;
    const qreal ratio = win->effectiveDevicePixelRatio();
    // Size and scene changes both lead here; a job already waiting for the same size and ratio is
    // kept.
    if (m_painting && m_painting->size == size && m_painting->devicePixelRatio == ratio)
        return;
    auto painting = std::make_shared<Painting>();
    painting->size = size;
    painting->devicePixelRatio = ratio;
    // An older job still running is only let go: its worker holds its own reference and finishes
    // unseen.
    m_painting = painting;
    // Captures the job and not the item, and paint() is static, so the item may be destroyed
    // meanwhile.
    QThreadPool::globalInstance()->start([painting] {
        QImage image = paint(painting->size, painting->devicePixelRatio);
        // Taken only after the painting is done, so the lock is held just for handing over the
        // result.
        const std::lock_guard<std::mutex> lock(painting->mutex);
        painting->image = std::move(image);
        painting->finished = true;
        painting->done.notify_all();
    });
}

QImage LaunchArt::takePicture(const QSizeF& size, qreal devicePixelRatio) {
    // Moving empties m_painting, so a job is used once and its image is freed with the last
    // reference.
    const std::shared_ptr<Painting> painting = std::move(m_painting);
    if (painting && painting->size == size && painting->devicePixelRatio == devicePixelRatio) {
        std::unique_lock<std::mutex> lock(painting->mutex);
        // The predicate covers a worker that finished before the wait began, as well as spurious
        // wake-ups. On a timeout the picture is painted below.
        if (painting->done.wait_for(lock, kPaintingWait, [&] { return painting->finished; }))
            return std::move(painting->image);
    }
    return paint(size, devicePixelRatio);
}

void LaunchArt::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        startPainting();
        update();
    }
}

void LaunchArt::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // The window is null when the item leaves its scene, and then there is nothing to prepare.
    if (change == ItemSceneChange && value.window)
        startPainting();
}

QSGNode* LaunchArt::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(oldNode);
    const QSizeF size = this->size();
    // With no area the old node must be deleted here, since returning null does not free it.
    if (size.isEmpty()) {
        delete node;
        m_paintedSize = QSizeF();
        return nullptr;
    }
    // Updates at an unchanged size keep the texture and skip both painting and upload.
    if (node && m_paintedSize == size)
        return node;
    // The image is let go once it is a texture: only the texture stays.
    QQuickWindow* win = window();
    std::unique_ptr<QSGTexture> texture(
        win->createTextureFromImage(takePicture(size, win->effectiveDevicePixelRatio())));
    if (!node) {
        node = win->createImageNode();
        // The node frees its texture, which is why the pointer is released to it below.
        node->setOwnsTexture(true);
    }
    node->setTexture(texture.release());
    node->setRect(QRectF(QPointF(0, 0), size));
    node->setFiltering(QSGTexture::Linear);
    m_paintedSize = size;
    return node;
}

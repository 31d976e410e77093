#include "TKMeterBar.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGTexture>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QColor kLampOn(0xd0, 0x58, 0x48);

// The unlit bar, the lit part over it and the lamp, back to front.
class MeterNode : public QSGNode {
public:
    QSGRectangleNode* unlit = nullptr;
    QSGImageNode* lit = nullptr;
    QSGRectangleNode* lamp = nullptr;
    // What the gradient's picture was made for.
    QSizeF box;
    bool landscape = false;
    qreal dpr = 0;
};

// The whole bar lit, loud at the top or at the right, in device pixels; a level shows the part
// of it that is lit.
QImage gradientImage(const QSizeF& box, bool landscape, qreal dpr) {
    const QSize size(std::max(1, static_cast<int>(std::ceil(box.width() * dpr))),
                     std::max(1, static_cast<int>(std::ceil(box.height() * dpr))));
    QImage image(size, QImage::Format_RGB32);
    QLinearGradient gradient(0, 0, landscape ? box.width() * dpr : 0, landscape ? 0 : box.height() * dpr);
    if (landscape) {
        gradient.setColorAt(0.0, QColor(0x71, 0xbf, 0x39));
        gradient.setColorAt(0.5, QColor(0x9c, 0xd5, 0x46));
        gradient.setColorAt(0.9, QColor(0xef, 0xeb, 0x5e));
        gradient.setColorAt(1.0, kLampOn);
    } else {
        gradient.setColorAt(0.0, kLampOn);
        gradient.setColorAt(0.1, QColor(0xef, 0xeb, 0x5e));
        gradient.setColorAt(0.5, QColor(0x9c, 0xd5, 0x46));
        gradient.setColorAt(1.0, QColor(0x71, 0xbf, 0x39));
    }
    QPainter painter(&image);
    painter.fillRect(image.rect(), gradient);
    return image;
}

QRectF scaled(const QRectF& r, qreal factor) {
    return QRectF(r.x() * factor, r.y() * factor, r.width() * factor, r.height() * factor);
}

}  // namespace

TKMeterBar::TKMeterBar(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

void TKMeterBar::setLevel(qreal level) {
    if (level == m_level)
        return;
    m_level = level;
    emit levelChanged();
    updateLitLength();
}

void TKMeterBar::setPeak(bool peak) {
    if (peak == m_peak)
        return;
    m_peak = peak;
    emit peakChanged();
    update();
}

void TKMeterBar::setLandscape(bool landscape) {
    if (landscape == m_landscape)
        return;
    m_landscape = landscape;
    emit landscapeChanged();
    updateLitLength();
    update();
}

void TKMeterBar::setBackgroundColor(const QColor& color) {
    if (color == m_background)
        return;
    m_background = color;
    emit backgroundColorChanged();
    update();
}

void TKMeterBar::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        updateLitLength();
        update();
    }
}

qreal TKMeterBar::barLength() const {
    return (m_landscape ? width() : height()) - kLamp - kGap;
}

void TKMeterBar::updateLitLength() {
    const qreal length = barLength();
    // NaN and anything outside 0..1 are clamped; the length is in whole pixels.
    const qreal lit = m_level > 0 ? std::min<qreal>(1, m_level) : 0;
    const int litLength = length > 0 ? static_cast<int>(std::lround(length * lit)) : 0;
    if (litLength == m_litLength)
        return;
    m_litLength = litLength;
    emit litLengthChanged();
    update();
}

QSGNode* TKMeterBar::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<MeterNode*>(old);
    QQuickWindow* win = window();
    if (!win || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        auto created = std::make_unique<MeterNode>();
        created->unlit = win->createRectangleNode();
        created->lamp = win->createRectangleNode();
        created->appendChildNode(created->unlit);
        created->appendChildNode(created->lamp);
        node = created.release();
    }

    const qreal w = width();
    const qreal h = height();
    const qreal length = std::max<qreal>(0, barLength());
    const qreal lit = std::min<qreal>(m_litLength, length);
    const QRectF box = m_landscape ? QRectF(0, 0, length, h) : QRectF(0, kLamp + kGap, w, length);

    const qreal dpr = win->effectiveDevicePixelRatio();
    if (!node->lit || node->box != box.size() || node->landscape != m_landscape || node->dpr != dpr) {
        node->box = box.size();
        node->landscape = m_landscape;
        node->dpr = dpr;
        std::unique_ptr<QSGImageNode> fresh(win->createImageNode());
        fresh->setTexture(win->createTextureFromImage(gradientImage(box.size(), m_landscape, dpr)));
        fresh->setOwnsTexture(true);
        fresh->setFiltering(QSGTexture::Linear);
        node->insertChildNodeAfter(fresh.get(), node->unlit);
        if (node->lit) {
            node->removeChildNode(node->lit);
            delete node->lit;
        }
        node->lit = fresh.release();
    }

    // Only what moved is set: the software renderer redraws a node whose rectangle or colour was
    // set, even to the same value. The unlit bar lies under the whole bar and stays, so a level
    // change redraws the lit part and the strip it left, as the level moves, and nothing more.
    QRectF litRect;
    QRectF source;
    QRectF lampRect;
    if (m_landscape) {
        litRect = QRectF(0, 0, lit, h);
        source = QRectF(0, 0, lit, h);
        lampRect = QRectF(w - kLamp, 0, kLamp, h);
    } else {
        litRect = QRectF(0, box.bottom() - lit, w, lit);
        source = QRectF(0, box.height() - lit, w, lit);
        lampRect = QRectF(0, 0, w, kLamp);
    }
    const QColor lampColor = m_peak ? kLampOn : m_background;
    if (node->unlit->rect() != box)
        node->unlit->setRect(box);
    if (node->unlit->color() != m_background)
        node->unlit->setColor(m_background);
    if (node->lit->rect() != litRect || node->lit->sourceRect() != scaled(source, dpr)) {
        node->lit->setRect(litRect);
        node->lit->setSourceRect(scaled(source, dpr));
    }
    if (node->lamp->rect() != lampRect)
        node->lamp->setRect(lampRect);
    if (node->lamp->color() != lampColor)
        node->lamp->setColor(lampColor);
    return node;
}

/*
 * Turns peak values into scene graph nodes. The setters store a value, signal the change and
 * request an update; the drawing data is built later in updatePaintNode, which either fills one
 * geometry node through buildWaveformVertices or, under the software renderer, hands over to
 * updateBarNodes. Both paths reuse the previous frame's node, and delete it and return null when
 * there is nothing to draw.
 */
#include "framework/quickgadget/WaveformGeometry.h"

#include "framework/quickgadget/WaveformVertices.h"

#include <QQuickWindow>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGRectangleNode>
#include <QSGRendererInterface>

#include <algorithm>
#include <cmath>
#include <memory>

namespace QuickGadget {

WaveformGeometry::WaveformGeometry(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag Qt Quick does not call updatePaintNode for the item.
    setFlag(ItemHasContents, true);
}

void WaveformGeometry::setSamples(const QList<qreal>& samples) {
    m_samples = samples;
    emit sampleCountChanged();
    update();
}

void WaveformGeometry::setWaveColor(const QColor& color) {
    if (m_waveColor == color)
        return;
    m_waveColor = color;
    // The material belongs to the scene graph, so the change is only noted here and applied during
    // the node update.
    m_colorChanged = true;
    emit waveColorChanged();
    update();
}

void WaveformGeometry::setBarWidth(int width) {
    if (m_barWidth == width)
        return;
    m_barWidth = width;
    emit barWidthChanged();
    update();
}

void WaveformGeometry::setBarStep(double step) {
    if (m_barStep == step)
        return;
    m_barStep = step;
    emit barStepChanged();
    update();
}

void WaveformGeometry::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Horizontal positions depend on the bar step alone, so a change of width needs no rebuild.
    if (newGeometry.height() != oldGeometry.height())
        update();
}

// The software renderer draws no custom geometry (a machine without a GPU driver, a remote
// session): there each bar is a rectangle node of the same place and size.
QSGNode* WaveformGeometry::updateBarNodes(QSGNode* oldNode) {
    const int bars = m_barWidth > 0 ? static_cast<int>(m_samples.size()) : 0;
    if (bars == 0) {
        delete oldNode;
        return nullptr;
    }
    QSGNode* root = oldNode;
    if (!root)
        root = std::make_unique<QSGNode>().release();
    // Only the difference in bar count is deleted or created. Removing a child node does not free
    // it, hence the explicit delete.
    while (root->childCount() > bars) {
        QSGNode* last = root->lastChild();
        root->removeChildNode(last);
        delete last;
    }
    while (root->childCount() < bars)
        root->appendChildNode(std::unique_ptr<QSGRectangleNode>(window()->createRectangleNode()).release());
    const double middle = height() / 2;
    // A one-pixel bar is a line through the pixel's middle, as the line geometry draws it.
    double x = m_barWidth == 1 ? 0.5 : 0.0;
    int i = 0;
    for (QSGNode* child = root->firstChild(); child; child = child->nextSibling(), ++i) {
        auto* bar = static_cast<QSGRectangleNode*>(child);
        // At height 100, a sample of -0.5 gives half = 25 and a bar from 25 to 75; a sample of 0
        // gives half = 1.
        const double half = std::max(2.0, std::abs(m_samples[i] * height())) / 2;
        bar->setRect(QRectF(x, middle - half, m_barWidth, 2 * half));
        bar->setColor(m_waveColor);
        x += m_barStep;
    }
    m_colorChanged = false;
    return root;
}

QSGNode* WaveformGeometry::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    if (window() && window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        return updateBarNodes(oldNode);
    const WaveformShape shape = waveformShape(m_barWidth);
    const int vertexCount = waveformVertexCount(shape, m_samples.size());
    if (vertexCount == 0) {
        delete oldNode;
        return nullptr;
    }

    // The cast relies on oldNode having come from this path: updateBarNodes returns a plain
    // QSGNode as its root.
    auto* node = static_cast<QSGGeometryNode*>(oldNode);
    if (!node) {
        auto newNode = std::make_unique<QSGGeometryNode>();
        auto geometry = std::make_unique<QSGGeometry>(QSGGeometry::defaultAttributes_Point2D(), vertexCount);
        geometry->setLineWidth(1);
        auto material = std::make_unique<QSGFlatColorMaterial>();
        material->setColor(m_waveColor);
        newNode->setGeometry(geometry.release());
        // This flag and OwnsMaterial make the node delete both objects with itself; nothing else
        // here frees them.
        newNode->setFlag(QSGNode::OwnsGeometry);
        newNode->setMaterial(material.release());
        newNode->setFlag(QSGNode::OwnsMaterial);
        node = newNode.release();
        m_colorChanged = false;
    } else if (node->geometry()->vertexCount() != vertexCount) {
        // Reallocating discards the old vertices, which is fine because all of them are rewritten
        // below.
        node->geometry()->allocate(vertexCount);
    }

    QSGGeometry* geometry = node->geometry();
    // Set on each update, since equal vertex counts do not imply equal shapes: three lines and one
    // rectangle both take 6 vertices.
    geometry->setDrawingMode(shape == WaveformShape::Lines ? QSGGeometry::DrawLines : QSGGeometry::DrawTriangles);
    if (m_colorChanged) {
        static_cast<QSGFlatColorMaterial*>(node->material())->setColor(m_waveColor);
        node->markDirty(QSGNode::DirtyMaterial);
        m_colorChanged = false;
    }
    buildWaveformVertices(m_samples, m_barWidth, m_barStep, height(), geometry->vertexDataAsPoint2D());
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

}  // namespace QuickGadget

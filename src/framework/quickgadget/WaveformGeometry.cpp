#include "framework/quickgadget/WaveformGeometry.h"

#include "framework/quickgadget/WaveformVertices.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>

#include <memory>

namespace QuickGadget {

WaveformGeometry::WaveformGeometry(QQuickItem* parent) : QQuickItem(parent) {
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
    if (newGeometry.height() != oldGeometry.height())
        update();
}

QSGNode* WaveformGeometry::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    const WaveformShape shape = waveformShape(m_barWidth);
    const int vertexCount = waveformVertexCount(shape, m_samples.size());
    if (vertexCount == 0) {
        delete oldNode;
        return nullptr;
    }

    auto* node = static_cast<QSGGeometryNode*>(oldNode);
    if (!node) {
        auto newNode = std::make_unique<QSGGeometryNode>();
        auto geometry = std::make_unique<QSGGeometry>(QSGGeometry::defaultAttributes_Point2D(), vertexCount);
        geometry->setLineWidth(1);
        auto material = std::make_unique<QSGFlatColorMaterial>();
        material->setColor(m_waveColor);
        newNode->setGeometry(geometry.release());
        newNode->setFlag(QSGNode::OwnsGeometry);
        newNode->setMaterial(material.release());
        newNode->setFlag(QSGNode::OwnsMaterial);
        node = newNode.release();
        m_colorChanged = false;
    } else if (node->geometry()->vertexCount() != vertexCount) {
        node->geometry()->allocate(vertexCount);
    }

    QSGGeometry* geometry = node->geometry();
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

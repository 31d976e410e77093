#pragma once
#include <QColor>
#include <QList>
#include <QQuickItem>

namespace QuickGadget {

// A waveform drawn through the scene graph: one bar per peak value (0..1, sign ignored), at
// least 2 px high, centred vertically. The node, geometry and material are kept from frame to
// frame; vertices are reallocated only when their count changes. Under the software renderer,
// which draws no custom geometry, the bars are rectangle nodes. GUI thread, except the node
// update, which runs on the render thread while the GUI thread waits.
class WaveformGeometry : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(int sampleCount READ sampleCount NOTIFY sampleCountChanged)
    Q_PROPERTY(QColor waveColor READ waveColor WRITE setWaveColor NOTIFY waveColorChanged)
    Q_PROPERTY(int barWidth READ barWidth WRITE setBarWidth NOTIFY barWidthChanged)
    Q_PROPERTY(double barStep READ barStep WRITE setBarStep NOTIFY barStepChanged)

public:
    explicit WaveformGeometry(QQuickItem* parent = nullptr);

    Q_INVOKABLE void setSamples(const QList<qreal>& samples);
    int sampleCount() const { return static_cast<int>(m_samples.size()); }
    QColor waveColor() const { return m_waveColor; }
    void setWaveColor(const QColor& color);
    int barWidth() const { return m_barWidth; }
    void setBarWidth(int width);
    double barStep() const { return m_barStep; }
    void setBarStep(double step);

signals:
    void sampleCountChanged();
    void waveColorChanged();
    void barWidthChanged();
    void barStepChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    // Bars are measured against the height.
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QSGNode* updateBarNodes(QSGNode* oldNode);

    QList<qreal> m_samples;
    QColor m_waveColor{0x33, 0x7a, 0xb7};
    int m_barWidth = 2;
    double m_barStep = 8.0;
    bool m_colorChanged = false;
};

}  // namespace QuickGadget

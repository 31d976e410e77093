/*
 * Declares a bar waveform item for QML that repaints itself from stored samples and style
 * properties whenever one of them is set to a new value.
 */
#pragma once
#include <QColor>
#include <QList>
#include <QQuickPaintedItem>

namespace QuickGadget {

// A waveform painted with a painter: one line per peak value (0..1, sign ignored), at least
// 1 px high, centred vertically, barWidth thick. GUI thread.
class WaveformPainted : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(int sampleCount READ sampleCount NOTIFY sampleCountChanged)
    Q_PROPERTY(QColor waveColor READ waveColor WRITE setWaveColor NOTIFY waveColorChanged)
    Q_PROPERTY(int barWidth READ barWidth WRITE setBarWidth NOTIFY barWidthChanged)
    Q_PROPERTY(double barStep READ barStep WRITE setBarStep NOTIFY barStepChanged)

public:
    explicit WaveformPainted(QQuickItem* parent = nullptr);

    // Replaces the whole list. Samples are not a property, so a script has to call this again
    // after its data changes.
    Q_INVOKABLE void setSamples(const QList<qreal>& samples);
    int sampleCount() const { return static_cast<int>(m_samples.size()); }
    QColor waveColor() const { return m_waveColor; }
    void setWaveColor(const QColor& color);
    int barWidth() const { return m_barWidth; }
    void setBarWidth(int width);
    double barStep() const { return m_barStep; }
    void setBarStep(double step);

    void paint(QPainter* painter) override;

signals:
    void sampleCountChanged();
    void waveColorChanged();
    void barWidthChanged();
    void barStepChanged();

private:
    QList<qreal> m_samples;
    QColor m_waveColor{0x33, 0x7a, 0xb7};
    int m_barWidth = 2;
    // Distance between the starts of neighbouring bars, not the gap: with the default width of 2,
    // a step of 8 leaves 6 px free.
    double m_barStep = 8.0;
};

}  // namespace QuickGadget

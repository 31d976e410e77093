/*
 * Draws the waveform with QPainter instead of scene graph nodes. The setters store the new value,
 * signal and request a repaint; paint() walks the samples from left to right, advancing by the bar
 * step, and keeps nothing between calls.
 */
#include "framework/quickgadget/WaveformPainted.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace QuickGadget {

WaveformPainted::WaveformPainted(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void WaveformPainted::setSamples(const QList<qreal>& samples) {
    m_samples = samples;
    // Sent even when the count stays the same, because the new list is not compared with the old
    // one.
    emit sampleCountChanged();
    update();
}

void WaveformPainted::setWaveColor(const QColor& color) {
    if (m_waveColor == color)
        return;
    m_waveColor = color;
    emit waveColorChanged();
    update();
}

void WaveformPainted::setBarWidth(int width) {
    if (m_barWidth == width)
        return;
    m_barWidth = width;
    emit barWidthChanged();
    update();
}

void WaveformPainted::setBarStep(double step) {
    if (m_barStep == step)
        return;
    m_barStep = step;
    emit barStepChanged();
    update();
}

void WaveformPainted::paint(QPainter* painter) {
    // A pen of width 0 would be a cosmetic 1 px pen: no width draws nothing.
    if (m_barWidth <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QBrush(m_waveColor), m_barWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const double h = height();
    const double middle = h / 2;
    double x = m_barWidth / 2;
    for (const qreal sample : m_samples) {
        // At height 100, a sample of -0.5 gives half = 25, a line from 25 to 75; a sample of 0
        // gives half = 0.5.
        const double half = std::max(1.0, std::abs(sample * h)) / 2;
        painter->drawLine(QPointF(x, middle - half), QPointF(x, middle + half));
        x += m_barStep;
    }
}

}  // namespace QuickGadget

/*
 * Computes tick positions and paints them. The setters ignore an unchanged value, otherwise store
 * it, signal and request a repaint; paint() then derives the marks afresh from the current width,
 * so no list of marks is kept.
 */
#include "framework/quickgadget/Ruler.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace QuickGadget {

namespace {

// Bounds the marks of absurd intervals (a fraction of a pixel over a wide item).
constexpr qsizetype kMaxMarks = 100000;

}  // namespace

QList<Ruler::Mark> Ruler::marks(double width, double markInterval, int majorMarkSteps) {
    QList<Mark> result;
    // Written as a negation so that a NaN interval is rejected too, since NaN > 0 is false.
    if (!(markInterval > 0) || !std::isfinite(width))
        return result;
    // Keeps the modulo below from dividing by zero.
    const int steps = std::max(majorMarkSteps, 1);
    // Each position is a product, not a running sum, so rounding errors do not build up. A width
    // of 30 with interval 10 gives 0, 10 and 20; the mark at the right edge is left out.
    for (qsizetype i = 0; width > markInterval * static_cast<double>(i) && i < kMaxMarks; ++i)
        result.append({markInterval * static_cast<double>(i), i % steps == 0});
    return result;
}

Ruler::Ruler(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void Ruler::setPrimaryColor(const QColor& color) {
    if (m_primaryColor == color)
        return;
    m_primaryColor = color;
    emit primaryColorChanged();
    update();
}

void Ruler::setSecondaryColor(const QColor& color) {
    if (m_secondaryColor == color)
        return;
    m_secondaryColor = color;
    emit secondaryColorChanged();
    update();
}

void Ruler::setMarkInterval(double interval) {
    if (m_markInterval == interval)
        return;
    m_markInterval = interval;
    emit markIntervalChanged();
    update();
}

void Ruler::setMajorMarkSteps(int steps) {
    if (m_majorMarkSteps == steps)
        return;
    m_majorMarkSteps = steps;
    emit majorMarkStepsChanged();
    update();
}

void Ruler::paint(QPainter* painter) {
    QPen primary(m_primaryColor, 1);
    QPen secondary(m_secondaryColor, 1);
    for (const Mark& mark : marks(width(), m_markInterval, m_majorMarkSteps)) {
        painter->setPen(mark.major ? primary : secondary);
        painter->drawLine(QPointF(mark.x, 0), QPointF(mark.x, kMarkLength));
    }
}

}  // namespace QuickGadget

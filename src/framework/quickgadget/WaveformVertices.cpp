/*
 * Converts peaks into vertices for the scene graph. The caller gets the shape from the bar width,
 * sizes its buffer with waveformVertexCount, then has buildWaveformVertices fill it; the count per
 * sample must match the points written there.
 */
#include "framework/quickgadget/WaveformVertices.h"

#include <algorithm>
#include <cmath>

namespace QuickGadget {

WaveformShape waveformShape(int barWidth) {
    if (barWidth <= 0)
        return WaveformShape::None;
    return barWidth == 1 ? WaveformShape::Lines : WaveformShape::Triangles;
}

int waveformVertexCount(WaveformShape shape, qsizetype sampleCount) {
    switch (shape) {
    case WaveformShape::None:
        return 0;
    case WaveformShape::Lines:
        return static_cast<int>(sampleCount * 2);
    case WaveformShape::Triangles:
        return static_cast<int>(sampleCount * 6);
    }
    // Reached only by a value outside the enumerators.
    return 0;
}

void buildWaveformVertices(const QList<qreal>& samples, int barWidth, double barStep, double height,
                           QSGGeometry::Point2D* vertices) {
    const WaveformShape shape = waveformShape(barWidth);
    if (shape == WaveformShape::None)
        return;
    const float middle = static_cast<float>(height / 2);
    const float width = static_cast<float>(barWidth);
    // Summed in double and narrowed to float per bar, which limits rounding drift over long rows.
    double x = shape == WaveformShape::Lines ? 1.0 : 0.0;
    QSGGeometry::Point2D* v = vertices;
    for (const qreal sample : samples) {
        const float half = static_cast<float>(std::max(2.0, std::abs(sample * height)) / 2);
        const float top = middle - half;
        const float bottom = middle + half;
        const float left = static_cast<float>(x);
        if (shape == WaveformShape::Lines) {
            (v++)->set(left, top);
            (v++)->set(left, bottom);
        } else {
            // Two triangles share the diagonal from top left to bottom right. For sample 0.5,
            // width 2 and height 100, the first bar's corners are (0, 25) and (2, 75).
            const float right = left + width;
            (v++)->set(left, top);
            (v++)->set(right, top);
            (v++)->set(right, bottom);
            (v++)->set(left, top);
            (v++)->set(right, bottom);
            (v++)->set(left, bottom);
        }
        x += barStep;
    }
}

}  // namespace QuickGadget

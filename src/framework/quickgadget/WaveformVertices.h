#pragma once
#include <QList>
#include <QSGGeometry>

namespace QuickGadget {

// How a row of waveform bars is drawn for a bar width: nothing for 0 (or less), one line per
// bar for 1, two triangles per bar for 2 and more.
enum class WaveformShape { None, Lines, Triangles };

WaveformShape waveformShape(int barWidth);
int waveformVertexCount(WaveformShape shape, qsizetype sampleCount);

// Writes the bars of the samples (peaks, sign ignored) for an item of the given height into
// vertices, which holds waveformVertexCount() points. Every bar is centred and at least 2 px
// high; lines start at x = 1, rectangles at x = 0, one bar every barStep pixels.
void buildWaveformVertices(const QList<qreal>& samples, int barWidth, double barStep, double height,
                           QSGGeometry::Point2D* vertices);

}  // namespace QuickGadget

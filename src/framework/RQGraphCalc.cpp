/*
 * Keeps the range, canvas size and mapping of two graph axes and turns them into labelled scale
 * lines. The range and size setters ignore an unchanged value, update the axis map, and only then
 * emit their own signal and graphScaleChanged, so handlers already see the new mapping. Scale
 * lines are computed afresh on each request: the axis yields graph values, its map gives their
 * canvas positions, and makeLabel writes the text.
 */
#include "framework/RQGraphCalc.h"

#include <QJSValue>
#include <QPointF>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// Truncates towards zero into the 32-bit range the labels print.
QString truncated(double v) {
    const double t = std::trunc(v);
    // Clamped before the cast, because converting a double outside the int range is undefined: 3e9
    // prints as 2147483647. NaN would slip through both comparisons, so makeLabel handles
    // non-finite values before it gets here.
    const double clamped = t > INT_MAX ? INT_MAX : t < INT_MIN ? INT_MIN : t;
    return QString::number(static_cast<int>(clamped));
}

std::vector<int> mantissasOf(const QVariantList& list) {
    std::vector<int> mantissas;
    for (const QVariant& v : list) {
        bool ok = false;
        const int m = v.toInt(&ok);
        // Entries that do not convert to an integer from 1 to 9 are skipped, while order and
        // duplicates are kept: 1, 0, 5, 12 gives 1 and 5.
        if (ok && m >= 1 && m <= 9)
            mantissas.push_back(m);
    }
    return mantissas;
}

}  // namespace

RQGraphCalc::RQGraphCalc(QObject* parent) : QObject(parent) {}

RQGraphCalc::~RQGraphCalc() = default;

QVariantList RQGraphCalc::xScaleLines(QVariant interval, bool dispMinus, bool dispPlus, bool useUnitPrefix) const {
    return scaleLines(interval, m_xAxis, dispMinus, dispPlus, useUnitPrefix);
}

QVariantList RQGraphCalc::yScaleLines(QVariant interval, bool dispMinus, bool dispPlus, bool useUnitPrefix) const {
    return scaleLines(interval, m_yAxis, dispMinus, dispPlus, useUnitPrefix);
}

QList<double> RQGraphCalc::plotXPositions() const {
    const std::vector<double> values = m_xAxis.sliceAxisRangeInCanvas(1.0);
    return QList<double>(values.begin(), values.end());
}

QVariantList RQGraphCalc::scaleLines(QVariant interval, const GraphAxisMap& axis, bool dispMinus, bool dispPlus,
                                     bool useUnitPrefix) {
    std::vector<double> values;
    // The stored type selects the kind of slicing, not whether the value could be converted: a
    // number held as a string matches no branch and gives an empty list. An array from QML arrives
    // wrapped in a QJSValue.
    const int type = interval.metaType().id();
    if (type == QMetaType::Int || type == QMetaType::Double) {
        values = axis.sliceAxisRange(interval.toDouble());
    } else if (type == qMetaTypeId<QJSValue>()) {
        values = axis.logSliceAxisRange(mantissasOf(interval.value<QJSValue>().toVariant().toList()));
    } else if (type == QMetaType::QVariantList) {
        // The same array handed over from C++.
        values = axis.logSliceAxisRange(mantissasOf(interval.toList()));
    } else {
        return {};
    }
    QVariantList lines;
    lines.reserve(static_cast<qsizetype>(values.size()));
    for (double v : values) {
        QVariantMap line;
        line.insert(QStringLiteral("pos"), axis.map(v));
        line.insert(QStringLiteral("label"), makeLabel(v, dispMinus, dispPlus, useUnitPrefix));
        lines.append(line);
    }
    return lines;
}

// Formats the magnitude and adds the sign last, only if asked for: without dispMinus, -10 reads
// "10". With unit prefixes the scaled number is cut, not rounded, so 20000 gives "20k" and 1500
// gives "1k", while values from 1 up to 1000 keep six significant digits, as in "12.5".
QString RQGraphCalc::makeLabel(double value, bool dispMinus, bool dispPlus, bool useUnitPrefix) {
    const double a = std::abs(value);
    QString text;
    if (!std::isfinite(value)) {
        text = QString::number(a, 'g', 6);
    } else if (!useUnitPrefix) {
        text = QString::number(a, 'g', 6);
    } else if (value == 0.0) {
        // Without its own branch, zero would fall through to the last one and read "0p".
        text = QStringLiteral("0");
    } else if (a >= 1e6) {
        text = truncated(a / 1e6) + QLatin1Char('M');
    } else if (a >= 1000.0) {
        text = truncated(a / 1000.0) + QLatin1Char('k');
    } else if (a >= 1.0) {
        text = QString::number(a, 'g', 6);
    } else if (a >= 0.001) {
        text = truncated(a / 0.001) + QLatin1Char('m');
    } else if (a >= 1e-6) {
        text = truncated(a / 1e-6) + QLatin1Char('u');
    } else if (a >= 1e-9) {
        text = truncated(a / 1e-9) + QLatin1Char('n');
    } else {
        text = truncated(a / 1e-12) + QLatin1Char('p');
    }
    // Zero and NaN meet neither comparison and so never get a sign.
    if (value < 0.0 && dispMinus)
        text.prepend(QLatin1Char('-'));
    else if (value > 0.0 && dispPlus)
        text.prepend(QLatin1Char('+'));
    return text;
}

void RQGraphCalc::setGraphXMin(double value) {
    if (value == m_graphXMin)
        return;
    m_graphXMin = value;
    // The axis takes both limits together. Both start at 0, so setting a minimum of 20 first hands
    // it the interim range 20 to 0 until the maximum follows.
    m_xAxis.updateAxisRange(m_graphXMin, m_graphXMax);
    emit graphXMinChanged();
    emit graphScaleChanged();
}

void RQGraphCalc::setGraphXMax(double value) {
    if (value == m_graphXMax)
        return;
    m_graphXMax = value;
    m_xAxis.updateAxisRange(m_graphXMin, m_graphXMax);
    emit graphXMaxChanged();
    emit graphScaleChanged();
}

void RQGraphCalc::setGraphYMax(double value) {
    if (value == m_graphYMax)
        return;
    m_graphYMax = value;
    m_yAxis.updateAxisRange(m_graphYMin, m_graphYMax);
    emit graphYMaxChanged();
    emit graphScaleChanged();
}

void RQGraphCalc::setGraphYMin(double value) {
    if (value == m_graphYMin)
        return;
    m_graphYMin = value;
    m_yAxis.updateAxisRange(m_graphYMin, m_graphYMax);
    emit graphYMinChanged();
    emit graphScaleChanged();
}

void RQGraphCalc::setCanvasWidth(double width) {
    // The axis map is the only store of the canvas width, so the old value is read from there.
    if (width == m_xAxis.canvasLength())
        return;
    m_xAxis.updateCanvasLen(width);
    emit canvasWidthChanged();
    emit graphScaleChanged();
}

void RQGraphCalc::setCanvasHeight(double height) {
    if (height == m_yAxis.canvasLength())
        return;
    m_yAxis.updateCanvasLen(height);
    emit canvasHeightChanged();
    emit graphScaleChanged();
}

void RQGraphCalc::setXMapType(MapType type) {
    // The unsigned cast turns a negative value into a large one, so a single comparison rejects
    // both ends. A rejected type leaves the map as it was; graphScaleChanged is emitted either
    // way.
    if (static_cast<std::uint32_t>(type) <= GraphAxisMap::Logarithmic)
        m_xAxis.updateMapType(type, false);
    emit graphScaleChanged();
}

void RQGraphCalc::setYMapType(MapType type) {
    if (static_cast<std::uint32_t>(type) <= GraphAxisMap::Logarithmic)
        m_yAxis.updateMapType(type, true);
    emit graphScaleChanged();
}

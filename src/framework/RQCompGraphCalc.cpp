/*
 * Turns stored compressor settings into a curve of canvas points. setCompParam only fills
 * m_params; generateGraphPath copies them into m_curve and evaluates it, so a change shows in the
 * next path.
 */
#include "framework/RQCompGraphCalc.h"

#include <QPointF>

RQCompGraphCalc::RQCompGraphCalc(QObject* parent) : RQGraphCalc(parent) {
    setXMapType(GraphAxisMap::Linear);
    setYMapType(GraphAxisMap::Linear);
    for (int type = Threshold; type < NumberOfParamTypes; ++type)
        m_params.insert(type, 0.0);
    m_curve.setThreshold(0.0);
    // Given as 1 - 1/R, 0 stands for a ratio of 1:1, while 4:1 would be 0.75.
    m_curve.setRatio(0.0);
    m_curve.setKnee(0.0);
    m_curve.setGain(0.0);
}

RQCompGraphCalc::~RQCompGraphCalc() = default;

QVariantList RQCompGraphCalc::xScaleLines(QVariant interval, bool dispMinus, bool dispPlus, bool useUnitPrefix) const {
    return scaleLines(interval, xAxis(), dispMinus, dispPlus, useUnitPrefix);
}

QVariantList RQCompGraphCalc::yScaleLines(QVariant interval, bool dispMinus, bool dispPlus, bool useUnitPrefix) const {
    return scaleLines(interval, yAxis(), dispMinus, dispPlus, useUnitPrefix);
}

bool RQCompGraphCalc::setCompParam(ParamType type, double value) {
    if (static_cast<int>(type) > Gain)
        return false;
    // Replaces the earlier value of the type; the range of the value is not tested here.
    m_params.insert(type, value);
    return true;
}

QVariantList RQCompGraphCalc::generateGraphPath() {
    const QList<double> inputs = plotXPositions();
    // All four are loaded before the first point, so one path never mixes old and new settings.
    m_curve.setThreshold(m_params.value(Threshold));
    m_curve.setRatio(m_params.value(Ratio));
    m_curve.setKnee(m_params.value(Knee));
    m_curve.setGain(m_params.value(Gain));
    QVariantList points;
    points.reserve(inputs.size());
    for (double x : inputs)
        points.append(QPointF(canvasXFromGraphXVal(x), canvasYFromGraphYVal(m_curve.CalcCompressor(x))));
    return points;
}

#pragma once
#include <QHash>
#include <QVariantList>

#include "framework/RQGraphCalc.h"
#include "framework/graph/CompCalc2.h"

// The compressor graph's calculator: output level against input level, both in dB on linear
// axes, one point per canvas column. QML type of ruvaka.rqframework. GUI thread only.
class RQCompGraphCalc : public RQGraphCalc {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double inputMin READ graphXMin WRITE setGraphXMin NOTIFY graphXMinChanged)
    Q_PROPERTY(double inputMax READ graphXMax WRITE setGraphXMax NOTIFY graphXMaxChanged)
    Q_PROPERTY(double outputMin READ graphYMin WRITE setGraphYMin NOTIFY graphYMinChanged)
    Q_PROPERTY(double outputMax READ graphYMax WRITE setGraphYMax NOTIFY graphYMaxChanged)

public:
    enum ParamType { Threshold = 0, Ratio = 1, Knee = 2, Gain = 3, NumberOfParamTypes = 4 };
    Q_ENUM(ParamType)

    explicit RQCompGraphCalc(QObject* parent = nullptr);
    ~RQCompGraphCalc() override;

    Q_INVOKABLE QVariantList xScaleLines(QVariant interval, bool dispMinus = true, bool dispPlus = true,
                                         bool useUnitPrefix = false) const;
    Q_INVOKABLE QVariantList yScaleLines(QVariant interval, bool dispMinus = true, bool dispPlus = true,
                                         bool useUnitPrefix = false) const;

    Q_INVOKABLE double canvasXFromInput(double input) const { return canvasXFromGraphXVal(input); }
    Q_INVOKABLE double canvasYFromOutput(double output) const { return canvasYFromGraphYVal(output); }
    Q_INVOKABLE double inputFromCanvasX(double canvasX) const { return graphXValFromCanvasX(canvasX); }
    Q_INVOKABLE double outputFromCanvasY(double canvasY) const { return graphYValFromCanvasY(canvasY); }

    // Stores the value for the next path; the ratio is given as 1 - 1/R and used clamped to
    // 0..1. Types above Gain are refused. Nothing is redrawn: the caller repaints.
    Q_INVOKABLE bool setCompParam(RQCompGraphCalc::ParamType type, double value);
    double compParam(ParamType type) const { return m_params.value(type); }

    // QPointF per canvas column, 0 .. the canvas width.
    Q_INVOKABLE QVariantList generateGraphPath();

private:
    CompCalc2 m_curve;
    QHash<int, double> m_params;
};

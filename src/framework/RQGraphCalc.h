#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "framework/graph/GraphAxisMap.h"

// Base of the graph calculators: an x and a y axis map (y reversed, its canvas origin at the
// top), the graph range and canvas size as QML sees them, and the scale lines. Not created
// from QML by itself. GUI thread only.
class RQGraphCalc : public QObject {
    Q_OBJECT
    Q_PROPERTY(double canvasWidth READ canvasWidth WRITE setCanvasWidth NOTIFY canvasWidthChanged)
    Q_PROPERTY(double canvasHeight READ canvasHeight WRITE setCanvasHeight NOTIFY canvasHeightChanged)

public:
    using MapType = GraphAxisMap::MapType;

    explicit RQGraphCalc(QObject* parent = nullptr);
    ~RQGraphCalc() override;

    double canvasWidth() const { return m_xAxis.canvasLength(); }
    double canvasHeight() const { return m_yAxis.canvasLength(); }

    // Lists of {"pos": canvas coordinate, "label": text}. An int or double interval gives
    // evenly spaced lines; a JavaScript array of mantissas (1..9) gives decade lines.
    Q_INVOKABLE QVariantList xScaleLines(QVariant interval, bool dispMinus, bool dispPlus, bool useUnitPrefix) const;
    Q_INVOKABLE QVariantList yScaleLines(QVariant interval, bool dispMinus, bool dispPlus, bool useUnitPrefix) const;

    double graphXMin() const { return m_graphXMin; }
    double graphXMax() const { return m_graphXMax; }
    double graphYMin() const { return m_graphYMin; }
    double graphYMax() const { return m_graphYMax; }

    // The graph x value at every whole canvas x, 0 .. the canvas width; empty while the x
    // axis has no valid setting.
    QList<double> plotXPositions() const;
    double canvasXFromGraphXVal(const double& value) const { return m_xAxis.map(value); }
    double canvasYFromGraphYVal(const double& value) const { return m_yAxis.map(value); }
    double graphXValFromCanvasX(const double& canvas) const { return m_xAxis.remap(canvas); }
    double graphYValFromCanvasY(const double& canvas) const { return m_yAxis.remap(canvas); }

    static QVariantList scaleLines(QVariant interval, const GraphAxisMap& axis, bool dispMinus, bool dispPlus,
                                   bool useUnitPrefix);
    static QString makeLabel(double value, bool dispMinus, bool dispPlus, bool useUnitPrefix);

public slots:
    void setGraphXMin(double value);
    void setGraphXMax(double value);
    void setGraphYMax(double value);
    void setGraphYMin(double value);
    void setCanvasWidth(double width);
    void setCanvasHeight(double height);
    void setXMapType(RQGraphCalc::MapType type);
    void setYMapType(RQGraphCalc::MapType type);

signals:
    void graphScaleChanged();
    void canvasWidthChanged();
    void canvasHeightChanged();
    void graphXMinChanged();
    void graphXMaxChanged();
    void graphYMaxChanged();
    void graphYMinChanged();

protected:
    const GraphAxisMap& xAxis() const { return m_xAxis; }
    const GraphAxisMap& yAxis() const { return m_yAxis; }

private:
    double m_graphXMin = 0.0;
    double m_graphXMax = 0.0;
    double m_graphYMin = 0.0;
    double m_graphYMax = 0.0;
    GraphAxisMap m_xAxis;
    GraphAxisMap m_yAxis;
};

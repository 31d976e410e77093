#pragma once
#include <cstdint>
#include <vector>

// One axis of a graph: maps axis values (dB, Hz) to canvas coordinates and back, linearly or
// on a base-10 logarithm, and slices the axis into tick values. Plain value type, GUI thread.
//
// Every update is checked: a refused value keeps the previous one and clears its validity
// flag, and the slicing functions give empty lists until every flag is valid again. Mapping
// never gives a NaN or an infinity, so nothing unpaintable reaches a canvas.
class GraphAxisMap {
public:
    enum MapType : std::uint32_t { Linear = 0, Logarithmic = 1, Unset = 2 };

    // Accepted when both ends are finite and min <= max (equal ends are accepted).
    bool updateAxisRange(double min, double max);
    // Accepted when finite and not negative.
    bool updateCanvasLen(double len);
    // Accepted for Linear and Logarithmic.
    bool updateMapType(MapType type, bool reversed);
    void updateMapCoef();

    double map(const double& value) const;
    double remap(const double& canvas) const;

    // Evenly spaced values: every multiple of `interval` inside the range.
    std::vector<double> sliceAxisRange(double interval) const;
    // Decade ticks: mantissa × 10^e for the mantissas listed (1..9), ascending, from the
    // decade of the minimum up to the maximum. The first value may lie below the minimum.
    std::vector<double> logSliceAxisRange(const std::vector<int>& mantissas) const;
    // The axis value at canvas 0, step, 2·step, ... up to the canvas length.
    std::vector<double> sliceAxisRangeInCanvas(double step) const;

    bool hasInvalidMapSetting() const;

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double canvasLength() const { return m_canvasLength; }
    MapType mapType() const { return m_mapType; }
    bool reversed() const { return m_reversed; }

private:
    // False when the coefficient cannot place values (equal ends, an empty log range):
    // then every value maps to the start of the axis and every coordinate to the minimum.
    bool hasUsableCoef() const;

    double m_minimum = 0.0;
    double m_maximum = 0.0;
    double m_canvasLength = 0.0;
    MapType m_mapType = Unset;
    bool m_reversed = false;
    double m_coef = 0.0;
    double m_offset = 0.0;
    bool m_rangeValid = false;
    bool m_canvasLengthValid = false;
    bool m_mapTypeValid = false;
};

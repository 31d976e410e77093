/*
 * Turns axis values into canvas coordinates and back through one stored pair, a coefficient and an
 * offset. The three checked setters each keep a new range, length or map type and recompute the
 * pair from all the stored settings, so they may be called in any order. map applies the pair,
 * remap undoes it, and both fall back to an end of the axis when the pair is unusable. The slicing
 * functions return nothing while a setting is invalid; only the canvas slicer goes through remap.
 */
#include "framework/graph/GraphAxisMap.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// A scale or a per-pixel list longer than this is a wrong setting, not a picture; refusing it
// keeps a stray interval or canvas size from allocating without bound.
constexpr double kMaxSlices = 1e6;

// A canvas coordinate or axis value that overflowed is pinned to the largest finite double,
// and a NaN is replaced, so callers can always paint what they get.
double finiteOr(double v, double fallback) {
    if (std::isnan(v))
        return fallback;
    return std::clamp(v, -DBL_MAX, DBL_MAX);
}

}  // namespace

bool GraphAxisMap::updateAxisRange(double min, double max) {
    const bool accepted = std::isfinite(min) && std::isfinite(max) && min <= max;
    if (accepted) {
        if (min == m_minimum && max == m_maximum)
            return true;
        m_minimum = min;
        m_maximum = max;
        updateMapCoef();
    }
    m_rangeValid = accepted;
    return accepted;
}

bool GraphAxisMap::updateCanvasLen(double len) {
    const bool accepted = std::isfinite(len) && len >= 0.0;
    if (accepted) {
        if (len == m_canvasLength)
            return true;
        m_canvasLength = len;
        updateMapCoef();
    }
    m_canvasLengthValid = accepted;
    return accepted;
}

bool GraphAxisMap::updateMapType(MapType type, bool reversed) {
    const bool accepted = static_cast<std::uint32_t>(type) <= Logarithmic;
    if (accepted) {
        if (type == m_mapType && reversed == m_reversed)
            return true;
        m_mapType = type;
        m_reversed = reversed;
        updateMapCoef();
    }
    m_mapTypeValid = accepted;
    return accepted;
}

// A linear axis of -20 to 20 on 400 units gets coefficient 10 and offset -20, so 0 lands at 200. A
// logarithmic axis of 20 to 20000 on 300 units gets 100 per decade, so 200 lands at 100. Equal or
// non-positive ends may leave an infinity or NaN here, which hasUsableCoef screens out.
void GraphAxisMap::updateMapCoef() {
    switch (m_mapType) {
    case Linear:
        m_coef = m_canvasLength / (m_maximum - m_minimum);
        m_offset = m_minimum;
        break;
    case Logarithmic:
        m_coef = m_canvasLength / std::log10(m_maximum / m_minimum);
        m_offset = std::log10(m_minimum);
        break;
    default:
        break;
    }
}

bool GraphAxisMap::hasUsableCoef() const {
    // A canvas of length 0 gives a coefficient of 0, which remap would otherwise divide by.
    return std::isfinite(m_coef) && m_coef != 0.0 && std::isfinite(m_offset);
}

// Values outside the range are not clamped to the canvas; they map below 0 or past its length. On
// a logarithmic axis a value of 0 or less has no logarithm and stays at the start.
double GraphAxisMap::map(const double& value) const {
    if (m_mapType != Linear && m_mapType != Logarithmic)
        return 0.0;
    double r = 0.0;
    if (hasUsableCoef()) {
        if (m_mapType == Linear)
            r = (value - m_offset) * m_coef;
        else if (value > 0.0)
            r = (std::log10(value) - m_offset) * m_coef;
        r = finiteOr(r, 0.0);
    }
    // The reversal mirrors the finished coordinate: 100 on a canvas of 400 becomes 300.
    return m_reversed ? finiteOr(m_canvasLength - r, m_canvasLength) : r;
}

double GraphAxisMap::remap(const double& canvas) const {
    if (m_mapType != Linear && m_mapType != Logarithmic)
        return 0.0;
    if (!hasUsableCoef())
        return m_minimum;
    const double p = m_reversed ? m_canvasLength - canvas : canvas;
    const double v = m_mapType == Linear ? p / m_coef + m_offset : std::pow(10.0, p / m_coef + m_offset);
    return finiteOr(v, m_minimum);
}

bool GraphAxisMap::hasInvalidMapSetting() const {
    if (!m_rangeValid || !m_canvasLengthValid || !m_mapTypeValid)
        return true;
    // Range and type arrive through separate setters, so this combination can only be judged here.
    return m_mapType == Logarithmic && (m_minimum <= 0.0 || m_maximum <= 0.0);
}

std::vector<double> GraphAxisMap::sliceAxisRange(double interval) const {
    if (hasInvalidMapSetting() || !(interval > 0.0))
        return {};
    const double first = std::ceil(m_minimum / interval) * interval;
    const double last = std::floor(m_maximum / interval) * interval;
    const double count = (last - first) / interval;
    // Checked before the cast, because converting an out-of-range double to int is undefined; a
    // NaN fails the comparison too.
    if (!(count > -kMaxSlices && count < kMaxSlices))
        return {};
    const int n = static_cast<int>(count);
    // No multiple lies inside the range: 1 to 5 with interval 10 gives first 10, last 0 and n =
    // -1.
    if (n < 0)
        return {};
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        values.push_back(first + i * interval);
    return values;
}

std::vector<double> GraphAxisMap::logSliceAxisRange(const std::vector<int>& mantissas) const {
    if (hasInvalidMapSetting())
        return {};
    // A linear axis may start at 0 or below, where there is no decade to begin from, so the walk
    // starts at 0.01.
    const double x = m_minimum > 0.0 ? m_minimum : 0.01;
    double e = std::floor(std::log10(x));
    // 10^e underflows for the smallest minimums; then the mantissa comes from the logarithm.
    const double decade = std::pow(10.0, e);
    const double leading = std::floor(decade > 0.0 ? x / decade : std::pow(10.0, std::log10(x) - e));
    // Rounding in the logarithm can push the digit just outside 1 to 9. A minimum of 25 gives e =
    // 1 and digit 2, so the walk starts at 20.
    int mantissa = leading < 1.0 ? 1 : leading > 9.0 ? 9 : static_cast<int>(leading);
    std::vector<double> values;
    // The range is finite, so the walk ends; the decade bound only guards against rounding.
    for (int decades = 0; decades < 700; ++decades, e += 1.0, mantissa = 1) {
        const double scale = std::pow(10.0, e);
        for (int m = mantissa; m <= 9; ++m) {
            const double v = scale * m;
            if (v > m_maximum)
                return values;
            if (std::find(mantissas.begin(), mantissas.end(), m) != mantissas.end())
                values.push_back(v);
        }
    }
    return values;
}

std::vector<double> GraphAxisMap::sliceAxisRangeInCanvas(double step) const {
    if (hasInvalidMapSetting() || !(m_canvasLength >= 0.0))
        return {};
    const double whole = std::trunc(step);
    // A step below 1 truncates to 0 and would never advance the loop.
    if (!(whole >= 1.0) || m_canvasLength / whole >= kMaxSlices)
        return {};
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(m_canvasLength / whole) + 1);
    double p = 0.0;
    do {
        values.push_back(remap(p));
        p += whole;
    } while (m_canvasLength >= p);
    return values;
}

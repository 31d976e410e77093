/*
 * Stores four curve settings and computes an output level from an input level in three zones
 * around the threshold.
 */
#include "framework/graph/CompCalc2.h"

#include <algorithm>
#include <cmath>

bool CompCalc2::setThreshold(double threshold) {
    m_threshold = threshold;
    return true;
}

bool CompCalc2::setRatio(double ratio) {
    // std::clamp would pass a NaN through.
    m_ratio = std::isnan(ratio) ? 0.0 : std::clamp(ratio, 0.0, 1.0);
    return true;
}

bool CompCalc2::setKnee(double knee) {
    m_knee = knee;
    return true;
}

bool CompCalc2::setGain(double gain) {
    m_gain = gain;
    return true;
}

double CompCalc2::CalcCompressor(double input) const {
    const double over = input - m_threshold;
    if (m_knee == 0.0)
        return over <= 0.0 ? input + m_gain : input - over * m_ratio + m_gain;
    // A NaN knee also ends here.
    if (!(m_knee > 0.0))
        return 0.0;
    const double t = over / m_knee;
    if (t < -1.0)
        return input + m_gain;
    // With threshold -20, knee 10, ratio 0.5 and input -20, t is 0 and the output is -20 - 1.25 =
    // -21.25 plus gain.
    if (t < 1.0)
        return input - 0.25 * m_knee * m_ratio * (t + 1.0) * (t + 1.0) + m_gain;
    return input - over * m_ratio + m_gain;
}

#pragma once
// The level curve of the meter bars: 52 ascending levels in dB that split a bar into 51
// equal segments, finer towards 0 dB.

#include <algorithm>
#include <array>
#include <cstddef>

namespace TK46::MeterCurves {

inline constexpr std::array<float, 52> SEG52_LVL_TABLE = {
    -60.0f, -56.0f, -52.0f,                                            // 4 dB apart
    -50.0f, -48.0f, -46.0f, -44.0f, -42.0f,                            // 2 dB apart
    -40.5f, -39.0f, -37.5f, -36.0f, -34.5f, -33.0f, -31.5f, -30.0f,    // 1.5 dB apart
    -28.5f, -27.0f, -25.5f, -24.0f, -22.5f, -21.0f, -19.5f, -18.0f,
    -17.0f, -16.0f, -15.0f, -14.0f, -13.0f, -12.0f, -11.0f, -10.0f,    // 1 dB apart
    -9.5f,  -9.0f,  -8.5f,  -8.0f,  -7.5f,  -7.0f,  -6.5f,  -6.0f,     // 0.5 dB apart
    -5.5f,  -5.0f,  -4.5f,  -4.0f,  -3.5f,  -3.0f,  -2.5f,  -2.0f,
    -1.5f,  -1.0f,  -0.5f,  0.0f,
};

inline constexpr std::array<float, 52> const& SEG52_LVL_CURVE = SEG52_LVL_TABLE;

// Position 0..1 of a level in dB on the bar: linear inside each segment, 0 below the first level,
// 1 above the last.
inline float curvePosition(float decibel)
{
    auto const& b = SEG52_LVL_CURVE;
    auto const it = std::lower_bound(b.begin(), b.end(), decibel);
    if (it == b.end()) {
        return 1.0f;
    }
    auto const i = static_cast<std::size_t>(it - b.begin());
    if (i == 0) {
        return 0.0f;
    }
    constexpr float kSegment = 0.019607844f; // 1/51
    return (decibel - b[i - 1]) / (b[i] - b[i - 1]) * kSegment + static_cast<float>(i - 1) / 51.0f;
}

} // namespace TK46::MeterCurves

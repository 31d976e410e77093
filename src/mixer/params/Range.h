#pragma once

#include <cstdint>

namespace Pexa {

// An arithmetic sequence first, first + step, ... up to but not including end, searched
// without being materialised. Begin and end position each carry the step.
template <typename T>
struct Range
{
    T first;
    T step;
    T end;
    T endStep;

    constexpr Range(T firstValue, T stepValue, T endValue)
        : first(firstValue), step(stepValue), end(endValue), endStep(stepValue)
    {
    }

    // 32-bit division truncating toward zero; an empty sequence when the step is 0 or
    // points away from the end.
    constexpr uint32_t size() const
    {
        if (step == 0)
            return 0;
        const int64_t n = (static_cast<int64_t>(end) - first) / step;
        return n > 0 ? static_cast<uint32_t>(n) : 0;
    }

    constexpr T operator[](uint32_t i) const
    {
        return static_cast<T>(first + static_cast<int64_t>(i) * step);
    }
};

}  // namespace Pexa

/*
 * Evaluates a section's level straight from its coefficients, without complex arithmetic, and
 * checks records for non-finite values.
 */
#include "framework/graph/MusicalEq.h"

#include <cfloat>
#include <cmath>

namespace MusicalEq {

namespace {

double squaredMagnitudeFloor(double v) {
    // Written negated so that a NaN also takes the floor.
    if (!(v >= 1e-30))
        return 1e-30;
    return v > DBL_MAX ? DBL_MAX : v;
}

}  // namespace

bool isFinite(const FilterCoef& c) {
    return std::isfinite(c.b0) && std::isfinite(c.b1) && std::isfinite(c.b2) && std::isfinite(c.a1) &&
           std::isfinite(c.a2);
}

double sectionResponseDb(const FilterCoef& c, double f, double fs) {
    const double s = std::sin(M_PI * f / fs);
    // With phi = 2 - 2·cos(w) the squared magnitude is a polynomial in phi: 0 at 0 Hz, leaving the
    // squared sums, and 4 at fs/2.
    const double phi = 4.0 * s * s;
    const double p1 = -c.a1;
    const double p2 = -c.a2;
    const double sumB = c.b0 + c.b1 + c.b2;
    const double sumP = 1.0 + p1 + p2;
    const double n = sumB * sumB + phi * (c.b0 * c.b2 * phi - (c.b1 * (c.b0 + c.b2) + 4.0 * c.b0 * c.b2));
    const double d = sumP * sumP + phi * (p2 * phi - (p1 * (1.0 + p2) + 4.0 * p2));
    const double db = 10.0 * (std::log10(squaredMagnitudeFloor(n)) - std::log10(squaredMagnitudeFloor(d)));
    return std::isfinite(db) ? db : 0.0;
}

}  // namespace MusicalEq

/*
 * Designs one filter section per call from a rate, a code, a Q, a gain and a frequency, keeping no
 * state. designLegacyFilter limits its inputs, warps the frequency with a tangent, takes the
 * linear gain from legacyExp and then picks the polynomials for the code. normalise turns these
 * into a record, while boostOrCut first swaps them for a cut, so equal boosts and cuts cancel each
 * other.
 */
#include "framework/graph/LegacyEqDesign.h"

#include <algorithm>
#include <cmath>

namespace LegacyEqDesign {

namespace {

constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLn10 = 2.30258509299404568402;

// Numerator z and denominator p, normalised by p0 into the record convention.
MusicalEq::FilterCoef normalise(double z0, double z1, double z2, double p0, double p1, double p2) {
    // The empty record passes the signal unchanged, so a vanishing leading term yields a flat
    // section instead of infinities.
    if (!MusicalEq::checkZeroDiv(p0))
        return {};
    return {z0 / p0, z1 / p0, z2 / p0, -p1 / p0, -p2 / p0};
}

// Boost sections as given; a cut swaps numerator and denominator.
MusicalEq::FilterCoef boostOrCut(bool cut, const double z[3], const double p[3]) {
    return cut ? normalise(p[0], p[1], p[2], z[0], z[1], z[2]) : normalise(z[0], z[1], z[2], p[0], p[1], p[2]);
}

}  // namespace

double legacyExp(double x) {
    // Beyond this the result is not a double any more; the loop below would also run long.
    if (!(x < 710.0))
        return std::isnan(x) ? x : HUGE_VAL;
    if (x < -745.0)
        return 0.0;
    // Splits x into k·ln2 + r, so that e^x = 2^k · e^r. For x = 1, k is 1 and r about 0.307; the
    // fraction gives e^r of about 1.359, and doubling it gives 2.718. For x of 0 or more, r stays
    // within about 0.35, where the short continued fraction is accurate.
    const int k = static_cast<int>(x / kLn2 + 0.5);
    const double r = x - k * kLn2;
    const double r2 = r * r;
    const double c = 2.0 + r2 / (6.0 + r2 / (10.0 + r2 / 14.0));
    double result = (c + r) / (c - r);
    // 2^k by repeated squaring.
    double base = k < 0 ? 0.5 : 2.0;
    // Each set bit of |k| multiplies in its own power: k = 5 uses 2 and 16 to make 32.
    for (unsigned n = static_cast<unsigned>(k < 0 ? -k : k); n != 0; n >>= 1) {
        if (n & 1u)
            result *= base;
        base *= base;
    }
    return result;
}

MusicalEq::FilterCoef designLegacyFilter(int rate, int code, double q, double gainDb, double f) {
    // A rate of 44100 or less, including 0 and negative values, is designed at 44100.
    const double fs = rate >= 44101 ? rate : 44100.0;
    const double fc = std::max(15.0, f);
    const double qc = std::max(0.1, q);
    const double k = std::tan(M_PI * fc / fs);
    const double k2 = k * k;
    // The linear gain of the size alone: 20 dB gives 10 for both signs, and the sign is handled
    // per code.
    const double a = legacyExp(std::abs(gainDb) / 20.0 * kLn10);
    const double sA = std::sqrt(a);
    const bool cut = gainDb < 0.0;
    const bool flat = gainDb == 0.0;

    switch (code) {
    case Peaking: {
        if (flat)
            return {};
        // At the centre the other terms cancel and the gain is n / d. With a = 10 that is 10 for a
        // boost and 1/10 for a cut.
        const double n = cut ? k / qc : a * k / qc;
        const double d = cut ? a * k / qc : k / qc;
        return normalise(1.0 + k2 + n, 2.0 * (k2 - 1.0), 1.0 + k2 - n, 1.0 + k2 + d, 2.0 * (k2 - 1.0), 1.0 + k2 - d);
    }
    case BandPassOrNotch: {
        const double p0 = 1.0 + k / qc + k2;
        const double p1 = -2.0 * (1.0 - k2);
        const double p2 = 1.0 - k / qc + k2;
        // Only the sign of the gain counts here: negative gives a notch, while 0 or more gives a
        // band-pass peaking at 0 dB.
        if (cut)
            return normalise(1.0 + k2, -2.0 * (1.0 - k2), 1.0 + k2, p0, p1, p2);
        return normalise(k / qc, 0.0, -k / qc, p0, p1, p2);
    }
    case LowShelf1: {
        if (flat)
            return {};
        const double z[3] = {a * k + 1.0, a * k - 1.0, 0.0};
        const double p[3] = {k + 1.0, k - 1.0, 0.0};
        return boostOrCut(cut, z, p);
    }
    case LowShelf2: {
        if (flat)
            return {};
        // At 0 Hz the numerator sums to 4·a·k2 and the denominator to 4·k2, giving a gain of a; at
        // half the rate both alternating sums are 4, giving 1. Q plays no part.
        const double z[3] = {(1.0 + sA * k) * (1.0 + sA * k), 2.0 * (a * k2 - 1.0), (1.0 - sA * k) * (1.0 - sA * k)};
        const double p[3] = {(1.0 + k) * (1.0 + k), 2.0 * (k2 - 1.0), (1.0 - k) * (1.0 - k)};
        return boostOrCut(cut, z, p);
    }
    case HighShelf1: {
        if (flat)
            return {};
        const double z[3] = {k + a, k - a, 0.0};
        const double p[3] = {k + 1.0, k - 1.0, 0.0};
        return boostOrCut(cut, z, p);
    }
    case HighShelf2: {
        if (flat)
            return {};
        const double z[3] = {(k + sA) * (k + sA), 2.0 * (k2 - a), (sA - k) * (sA - k)};
        const double p[3] = {(1.0 + k) * (1.0 + k), 2.0 * (k2 - 1.0), (1.0 - k) * (1.0 - k)};
        return boostOrCut(cut, z, p);
    }
    case LowPass1:
        // The pass filters ignore the size of the gain, but a negative one turns them into the
        // through record.
        return cut ? MusicalEq::FilterCoef{} : normalise(k, k, 0.0, 1.0 + k, k - 1.0, 0.0);
    case LowPass2:
        return cut ? MusicalEq::FilterCoef{}
                   : normalise(k2, 2.0 * k2, k2, 1.0 + k / qc + k2, -2.0 * (1.0 - k2), 1.0 - k / qc + k2);
    case HighPass1:
        return cut ? MusicalEq::FilterCoef{} : normalise(1.0, -1.0, 0.0, 1.0 + k, k - 1.0, 0.0);
    case HighPass2:
        return cut ? MusicalEq::FilterCoef{}
                   : normalise(1.0, -2.0, 1.0, 1.0 + k / qc + k2, -2.0 * (1.0 - k2), 1.0 - k / qc + k2);
    case LowShelf1ScaledCorner: {
        if (flat)
            return {};
        const double z[3] = {k + 1.0, k - 1.0, 0.0};
        // Here the gain divides the denominator's corner instead of raising the numerator's; the
        // level at 0 Hz is still k / (k / a) = a.
        const double p[3] = {k / a + 1.0, k / a - 1.0, 0.0};
        return boostOrCut(cut, z, p);
    }
    case HighShelf1NumeratorGain: {
        if (flat)
            return {};
        if (cut)
            return normalise(k + 1.0 / a, k - 1.0 / a, 0.0, k + 1.0, k - 1.0, 0.0);
        return normalise(a * (1.0 + k), a * (k - 1.0), 0.0, 1.0 + a * k, a * k - 1.0, 0.0);
    }
    default:
        return {};
    }
}

}  // namespace LegacyEqDesign

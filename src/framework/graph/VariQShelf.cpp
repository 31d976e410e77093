/*
 * Designs second-order shelves whose Qs and corner frequency move with the gain. A caller fetches
 * the rows for a type from one of the two tables and passes them to setCoefWithParams, which picks
 * the boost or cut row, interpolates two Qs from Qp, adjusts them for frequency and gain, and
 * shifts the corner. calcShelfCoef then turns the results into coefficients and refuses values
 * that came out unusable. The tables are constant and nothing else is shared.
 */
#include "framework/graph/VariQShelf.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace VariQShelf {

namespace {

using MusicalEq::checkZeroDiv;

//                 QA0   QA1   QB0   QB1   shift  mix   QAedge QBedge lowHz highHz fscale
constexpr ShelfRows kLowShelf[] = {
    {{0.5, 1.71, 0.5, 1.63, 0.1, 0.37, 1.0, 1.0, 20, 20000, 1.0},
     {0.5, 1.71, 0.5, 1.63, 0.16, 0.37, 1.0, 1.0, 20, 20000, 1.0}},
    {{2.6, 2.6, 0.76, 0.76, 0.0, 1.0, 1.68, 1.36, 20, 20000, 1.0},
     {2.78, 2.78, 0.73, 0.73, -0.39, 1.0, 1.14, 1.31, 20, 20000, 1.35}},
    {{0.5, 0.5, 1.0, 1.0, 0.38, 0.0, 1.0, 1.0, 20, 20000, 1.0},
     {0.5, 0.5, 1.0, 1.0, 0.38, 0.0, 1.0, 1.0, 20, 20000, 1.0}},
};
// The getters index both tables by the type's value, so the row order must follow the type
// enumeration.
constexpr ShelfRows kHighShelf[] = {
    {{0.5, 1.77, 0.5, 1.33, 0.1, 0.62, 1.0, 1.0, 20, 20000, 1.0},
     {0.5, 1.77, 0.5, 1.33, 0.09, 0.62, 1.0, 1.0, 20, 20000, 1.0}},
    {{1.26, 1.26, 0.99, 0.99, 0.5, 0.37, 1.0, 1.0, 20, 20000, 1.62},
     {1.26, 1.26, 1.07, 1.07, 0.08, 0.25, 1.0, 1.0, 20, 20000, 1.0}},
    {{0.5, 0.5, 1.0, 1.0, 0.38, 0.0, 1.0, 1.0, 20, 20000, 1.0},
     {0.5, 0.5, 1.0, 1.0, 0.38, 0.0, 1.0, 1.0, 20, 20000, 1.0}},
};

// Geometric interpolation between the Q at Qp 0 and at Qp 1; 0 when a table value cannot
// take a logarithm.
double interpolateQ(double q0, double q1, double qp) {
    if (!(q0 > 0.0) || !(q1 > 0.0))
        return 0.0;
    // Between 0.5 and 1.71, a Qp of 0.5 gives about 0.92. A negative Qp extrapolates below the
    // first value: -0.3 gives about 0.35.
    return std::pow(10.0, std::log10(q0) + qp * (std::log10(q1) - std::log10(q0)));
}

}  // namespace

const ShelfRows* getLoShelfInternalParams(std::uint32_t type) {
    return type < std::size(kLowShelf) ? &kLowShelf[type] : nullptr;
}

const ShelfRows* getHiShelfInternalParams(std::uint32_t type) {
    return type < std::size(kHighShelf) ? &kHighShelf[type] : nullptr;
}

double interpolateOnLogFreq(double f, double fLow, double fHigh, double vLow, double vHigh) {
    if (!(f > 0.0) || !(fLow > 0.0) || !(fHigh > 0.0))
        return vLow;
    const double x = std::log10(f);
    const double a = std::log10(fLow);
    const double b = std::log10(fHigh);
    // Equal levels must return here, since the slope would be 0 and is a divisor below.
    if (x <= a || a == b || vLow == vHigh)
        return vLow;
    if (x >= b)
        return vHigh;
    const double len = b - a;
    // The middle is taken on the logarithm: for 20 to 20000 Hz it is about 632 Hz.
    const double mid = a + len / 2.0;
    const double vMid = vLow + (vHigh - vLow) / 2.0;
    const double slope = 2.0 * (vHigh - vLow) / len;
    // A quadratic Bézier from the end level, tangent to the line of slope `slope` through the
    // middle: flat at the anchor, steepest at the middle.
    const bool lowerHalf = x < mid;
    const double xe = lowerHalf ? a : b;
    const double ve = lowerHalf ? vLow : vHigh;
    const double xc = (ve - (vMid - slope * mid)) / slope;
    const double aq = xe - 2.0 * xc + mid;
    const double bq = 2.0 * (xc - xe);
    const double cq = xe - x;
    double t = 0.0;
    if (checkZeroDiv(aq)) {
        const double root = std::sqrt(bq * bq - 4.0 * aq * cq);
        t = lowerHalf ? (-bq + root) / (2.0 * aq) : (-bq - root) / (2.0 * aq);
    } else if (checkZeroDiv(bq)) {
        t = -cq / bq;
    } else {
        return 0.0;
    }
    // Both end terms carry ve, so this equals ve + t²·(vMid - ve). Going from 1.68 to 1 over 20 to
    // 20000 Hz, vMid is 1.34, and a quarter of the way along t is 0.5, giving 1.595.
    return (1.0 - t) * (1.0 - t) * ve + 2.0 * t * (1.0 - t) * ve + t * t * vMid;
}

bool calcShelfCoef(std::uint32_t shape, double fc, double gainDb, double qa, double qb, double fs,
                   MusicalEq::FilterCoef* coef) {
    if (!MusicalEq::checkCoefBuf(coef) || !MusicalEq::checkFs(fs) || !MusicalEq::checkFa(fc) ||
        !MusicalEq::checkQf(qa) || !MusicalEq::checkQf(qb) || !MusicalEq::checkShelfShape(shape))
        return false;
    const double a = std::pow(10.0, std::abs(gainDb) / 20.0);
    const double sA = std::sqrt(a);
    // The high shelf's denominator carries an extra factor sA in frequency. Dividing by it first
    // puts the boost's poles near fc, as in the low shelf: at 12 dB, 8000 Hz becomes about 4009
    // Hz.
    const double fw = shape == MusicalEq::LowShelf ? fc : fc / sA;
    // The corner stays 200 Hz below the Nyquist frequency.
    const double k = std::tan(M_PI * std::min(fs / 2.0 - 200.0, fw) / fs);
    const double k2 = k * k;
    double n[3];
    double p[3];
    if (shape == MusicalEq::LowShelf) {
        // At 0 Hz the sums are 4·a·k2 over 4·k2, a gain of a, and at fs/2 the gain is 1. The high
        // shelf has these two levels exchanged.
        n[0] = 1.0 + sA * k / qb + a * k2;
        n[1] = -2.0 * (1.0 - a * k2);
        n[2] = 1.0 - sA * k / qb + a * k2;
        p[0] = 1.0 + k / qa + k2;
        p[1] = -2.0 * (1.0 - k2);
        p[2] = 1.0 - k / qa + k2;
    } else {
        n[0] = a * (1.0 + k / qb + k2);
        n[1] = -2.0 * a * (1.0 - k2);
        n[2] = a * (1.0 - k / qb + k2);
        p[0] = 1.0 + sA * k / qa + a * k2;
        p[1] = -2.0 * (1.0 - a * k2);
        p[2] = 1.0 - sA * k / qa + a * k2;
    }
    // A cut is the inverse of the boost.
    const double* num = gainDb >= 0.0 ? n : p;
    const double* den = gainDb >= 0.0 ? p : n;
    if (!checkZeroDiv(den[0]))
        return false;
    *coef = {num[0] / den[0], num[1] / den[0], num[2] / den[0], -den[1] / den[0], -den[2] / den[0]};
    return true;
}

bool setCoefWithParams(std::uint32_t shape, const ShelfRows* rows, MusicalEq::FilterCoef* coef, double f,
                       double gainDb, double qp, double fs) {
    // A flat gain succeeds before the rows, frequency and Qp are looked at, so a missing row
    // matters only when there is something to design.
    if (MusicalEq::check0dB(gainDb))
        return MusicalEq::setCoefThru(coef);
    if (!rows || !MusicalEq::checkShelfShape(shape) || !(f > 0.0) || !MusicalEq::checkQp(qp))
        return false;
    const InternalParams& row = gainDb >= 0.0 ? rows->boost : rows->cut;
    const bool low = shape == MusicalEq::LowShelf;
    const double absG = std::abs(gainDb);

    const double fScaled = f * row.frequencyScale;
    // The factor is 1 at 18 dB and grows as the gain falls. An exponent of 0.1 at 6 dB gives
    // 10^0.067, so a low shelf's corner rises by about 17 percent and a high shelf's drops by
    // about 14. Beyond 18 dB the direction reverses.
    const double shift = std::pow(10.0, (1.0 - absG / 18.0) * (low ? row.shiftExponent : -row.shiftExponent));
    const double qa = interpolateQ(row.qa0, row.qa1, qp);
    const double qb = interpolateQ(row.qb0, row.qb1, qp);
    // The edge factor belongs to the end of the spectrum the shelf lifts: the low anchor for a low
    // shelf, the high anchor for a high one. At the opposite anchor it fades to 1.
    const double mA = low ? interpolateOnLogFreq(fScaled, row.lowAnchorHz, row.highAnchorHz, row.qaEdgeFactor, 1.0)
                          : interpolateOnLogFreq(fScaled, row.lowAnchorHz, row.highAnchorHz, 1.0, row.qaEdgeFactor);
    const double mB = low ? interpolateOnLogFreq(fScaled, row.lowAnchorHz, row.highAnchorHz, row.qbEdgeFactor, 1.0)
                          : interpolateOnLogFreq(fScaled, row.lowAnchorHz, row.highAnchorHz, 1.0, row.qbEdgeFactor);
    const double qaEdge = qa * mA;
    const double qbEdge = qb * mB;
    // Below 0 the mix shrinks in a straight line, reaching half at -0.15 and nothing at -0.3, the
    // lowest Qp accepted.
    const double mix = qp < 0.0 ? row.qMix * (qp + 0.3) / 0.3 : row.qMix;
    const double base = std::min(qaEdge, qbEdge) * (1.0 + mix);
    // At 18 dB the Qs are the table's; towards 0 dB both approach the base.
    const double k = absG / 18.0;
    // With both Qs at 0.5 and a mix of 0.37 the base is 0.685, so 9 dB gives 0.5925 and 18 dB
    // gives 0.5. Higher gains continue the same line, and calcShelfCoef refuses a Q that reaches
    // 0.
    const double qaGain = base + (qaEdge - base) * k;
    const double qbGain = base + (qbEdge - base) * k;
    return calcShelfCoef(shape, fScaled * shift, gainDb, qaGain, qbGain, fs, coef);
}

}  // namespace VariQShelf

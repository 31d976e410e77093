/*
 * Designs a peaking section whose level at half the sample rate matches that of the analog bell,
 * so high-frequency bells keep their shape. The caller picks a row by type and passes it to
 * setCoefWithParams, which derives an effective Q from the gain, asks nyquistGainDb for the target
 * level and solves for the coefficients. No state is kept between calls.
 */
#include "framework/graph/PropQBell.h"

#include <cmath>
#include <iterator>

namespace PropQBell {

namespace {

using MusicalEq::checkZeroDiv;

constexpr InternalParams kRows[] = {
    {0.0, 0.0, 8.0},   // Precise: Q as given
    {0.7, 0.5, 18.0},  // Aggressive: widens below 18 dB
    {0.8, 0.8, 9.0},   // Smooth: normalised at 9 dB
};

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace

const InternalParams* getInternalParams(std::uint32_t type) {
    return type < std::size(kRows) ? &kRows[type] : nullptr;
}

double nyquistGainDb(double f0, double gainDb, double q, double fs) {
    if (!(fs > 0.0 && fs / 2.0 > 0.0 && f0 > 0.0 && q > 0.0))
        return 0.0;
    // The analog magnitude is worked out for a boost and inverted for a cut. With fs 48000, f0
    // 12000, Q 1 and a gain of 2, x is 2 and m = sqrt(25 / 13), about 2.84 dB; the matching cut
    // gives -2.84.
    const double g = dbToGain(std::abs(gainDb));
    const double x = (fs / 2.0) / f0;
    const double a = 1.0 - x * x;
    const double den = a * a + (x / q) * (x / q);
    if (!checkZeroDiv(den))
        return 0.0;
    double m = std::sqrt((a * a + g * g * (x / q) * (x / q)) / den);
    if (!checkZeroDiv(m))
        return 0.0;
    if (gainDb < 0.0)
        m = 1.0 / m;
    return 20.0 * std::log10(m);
}

bool setCoefWithParams(const InternalParams& params, MusicalEq::FilterCoef* coef, double f0, double gainDb,
                       double q, double fs) {
    // Must come first: at 0 dB g is 1 and the differences used as divisors below vanish. The other
    // parameters are not checked in this case.
    if (MusicalEq::check0dB(gainDb))
        return MusicalEq::setCoefThru(coef);

    const double e = gainDb < 0.0 ? params.cutExponent : params.boostExponent;
    const double eRef = params.referenceGainDb < 0.0 ? params.cutExponent : params.boostExponent;
    const double absG = std::abs(gainDb);
    // With exponent 0.7 and reference 18, a 6 dB boost scales Q by 10^(-0.42), about 0.38, and an
    // 18 dB boost leaves it alone. With 0.8 and 9 the factor is 1 at 9 dB.
    const double qe = q * std::pow(10.0, -eRef * (std::abs(params.referenceGainDb) - 18.0) / 20.0) *
                      std::pow(dbToGain(absG - 18.0), e);
    const double gnDb = nyquistGainDb(f0, gainDb, qe, fs);

    if (!MusicalEq::checkCoefBuf(coef) || !MusicalEq::checkFsOrfanidis(fs) || !MusicalEq::checkQfOrfanidis(qe) ||
        !MusicalEq::checkF0(f0, fs))
        return false;

    // Designed as a boost of g and inverted at the end for a cut.
    const double gn = dbToGain(std::abs(gnDb));
    const double g = dbToGain(absG);
    if (!checkZeroDiv(g - 1.0))
        return false;
    // The share of the boost left at fs/2. At 0 the bandwidth gain stays gb; towards 1 it moves up
    // to g.
    const double r = (gn - 1.0) / (g - 1.0);
    const double d = 1.0 + 0.3 * (1.0 - r);
    if (!checkZeroDiv(d))
        return false;

    const double gb = std::sqrt((1.0 + g * g) / 2.0);  // bandwidth gain
    const double f = g * g - gb * gb;
    const double g00 = g * g - 1.0;
    if (!checkZeroDiv(f) || !checkZeroDiv(g00))
        return false;
    const double gbn = gb + (g - gb) * r / d;
    const double f11 = gbn * gbn - gn * gn;
    if (!checkZeroDiv(f11))
        return false;

    const double w0 = 2.0 * M_PI * f0 / fs;
    const double dw = 2.0 * M_PI * (f0 / qe) / fs;
    const double g11 = g * g - gn * gn;
    const double g01 = g * g - gn;
    const double f00 = gb * gb - 1.0;
    const double f01 = gb * gb - gn;
    const double t = std::tan(w0 / 2.0);
    // When gn is 1 the root is 1 and this is the plain bilinear centre, t squared.
    const double w2 = std::sqrt(g11 / g00) * t * t;
    // The last factor is the tangent of the plain ratio 1.05·f0/fs: the mixer's own
    // bandwidth correction, kept as it is so the picture matches the sound.
    const double dW = (1.0 + std::sqrt(f00 / f11) * w2) * (dw / 2.0) * (1.0 - std::tan(1.05 * f0 / fs));
    const double c = std::abs(std::abs(f11) * dW * dW - 2.0 * w2 * (std::abs(f01) - std::sqrt(f00 * f11)));
    const double dd = 2.0 * w2 * (std::abs(g01) - std::sqrt(g00 * g11));
    const double a = std::sqrt((c + dd) / std::abs(f));
    const double b = std::sqrt((g * g * c + gb * gb * dd) / std::abs(f));
    const double den = 1.0 + w2 + a;
    if (!checkZeroDiv(den))
        return false;

    // At fs/2 the alternating sums are 4·gn over 4, which gives the prescribed gain; at 0 Hz both
    // sums are 4·w2, which gives 1.
    const double z0 = (gn + w2 + b) / den;
    const double z1 = -2.0 * (gn - w2) / den;
    const double z2 = (gn + w2 - b) / den;
    const double p1 = -2.0 * (1.0 - w2) / den;
    const double p2 = (1.0 + w2 - a) / den;
    if (gainDb >= 0.0) {
        *coef = {z0, z1, z2, -p1, -p2};
    } else {
        if (!checkZeroDiv(z0))
            return false;
        *coef = {1.0 / z0, p1 / z0, p2 / z0, -z1 / z0, -z2 / z0};
    }
    return true;
}

}  // namespace PropQBell

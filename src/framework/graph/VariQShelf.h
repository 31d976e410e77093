#pragma once
#include "framework/graph/MusicalEq.h"

// The variable-Q low and high shelves: their two Qs and their corner move with the gain, the
// frequency and the user's Q by tables per musical type.
namespace VariQShelf {

// One table row; the edge factors apply at the low anchor for the low shelf and at the high
// anchor for the high shelf.
struct InternalParams {
    double qa0, qa1;  // pole Q at Qp 0 and at Qp 1
    double qb0, qb1;  // zero Q at Qp 0 and at Qp 1
    double shiftExponent;
    double qMix;
    double qaEdgeFactor;
    double qbEdgeFactor;
    double lowAnchorHz;
    double highAnchorHz;
    double frequencyScale;
};

// Row 0 is used for a boost (gain >= 0), row 1 for a cut.
struct ShelfRows {
    InternalParams boost;
    InternalParams cut;
};

// The rows of a musical type, or nullptr for a type without them.
const ShelfRows* getLoShelfInternalParams(std::uint32_t type);
const ShelfRows* getHiShelfInternalParams(std::uint32_t type);

// A smooth step on log frequency from vLow at fLow to vHigh at fHigh: flat at both anchors,
// through the mean at the logarithmic middle.
double interpolateOnLogFreq(double f, double fLow, double fHigh, double vLow, double vHigh);

// The shelving biquad for a corner, a gain and the pole and zero Qs.
bool calcShelfCoef(std::uint32_t shape, double fc, double gainDb, double qa, double qb, double fs,
                   MusicalEq::FilterCoef* coef);

// Designs in double. False (record untouched) without rows, for another shape, f <= 0 or
// qp outside -0.3..1.
bool setCoefWithParams(std::uint32_t shape, const ShelfRows* rows, MusicalEq::FilterCoef* coef, double f,
                       double gainDb, double qp, double fs);

template <typename T>
bool setCoef(MusicalEq::CATEGORY_OF_TYPE type, MusicalEq::CATEGORY_OF_SHAPE shape, double f, double gainDb,
             double qp, double fs, MusicalEq::FilterCoefT<T>* coef) {
    const ShelfRows* rows = shape == MusicalEq::LowShelf    ? getLoShelfInternalParams(type)
                            : shape == MusicalEq::HighShelf ? getHiShelfInternalParams(type)
                                                            : nullptr;
    if (!rows || !coef)
        return false;
    // Only Precise follows the user's Q.
    if (type == MusicalEq::Aggressive || type == MusicalEq::Smooth)
        qp = 0.0;
    MusicalEq::FilterCoef designed;
    if (!setCoefWithParams(shape, rows, &designed, f, gainDb, qp, fs))
        return false;
    MusicalEq::store(designed, coef);
    return true;
}

}  // namespace VariQShelf

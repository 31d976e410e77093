#pragma once
#include "framework/graph/MusicalEq.h"

// The proportional-Q bell: a digital peaking filter with a prescribed gain at the Nyquist
// frequency (Orfanidis' design), whose Q follows the gain by a rule per musical type.
namespace PropQBell {

struct InternalParams {
    double boostExponent;
    double cutExponent;
    double referenceGainDb;
};

// The row of a musical type, or nullptr for a type without one.
const InternalParams* getInternalParams(std::uint32_t type);

// Gain in dB of the analog bell (f0, gainDb, q) at fs/2; 0 for parameters it cannot place.
double nyquistGainDb(double f0, double gainDb, double q, double fs);

// Designs in double. False (record untouched) when the parameters are refused: fs below
// 44.1 kHz, f0 outside (0, fs/2), an effective Q below 0.01 or a degenerate intermediate.
bool setCoefWithParams(const InternalParams& params, MusicalEq::FilterCoef* coef, double f0, double gainDb,
                       double q, double fs);

template <typename T>
bool setCoef(MusicalEq::CATEGORY_OF_TYPE type, double f0, double gainDb, double q, double fs,
             MusicalEq::FilterCoefT<T>* coef) {
    const InternalParams* params = getInternalParams(type);
    if (!params || !coef)
        return false;
    MusicalEq::FilterCoef designed;
    if (!setCoefWithParams(*params, &designed, f0, gainDb, q, fs))
        return false;
    MusicalEq::store(designed, coef);
    return true;
}

}  // namespace PropQBell

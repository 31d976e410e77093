#pragma once
#include "framework/graph/MusicalEq.h"

// The designer of the mixer's older EQ, kept for the Legacy musical type: classic bilinear
// peaking, shelving and pass sections. The graph uses codes 0 (peaking), 4 (second-order low
// shelf) and 6 (second-order high shelf).
namespace LegacyEqDesign {

enum Code : int {
    Peaking = 0,
    BandPassOrNotch = 1,
    None = 2,
    LowShelf1 = 3,
    LowShelf2 = 4,
    HighShelf1 = 5,
    HighShelf2 = 6,
    LowPass1 = 7,
    LowPass2 = 8,
    HighPass1 = 9,
    HighPass2 = 10,
    LowShelf1ScaledCorner = 11,
    HighShelf1NumeratorGain = 12,
};

// e^x by the mixer's own rational approximation (within about 1e-12 of exp); overflows to
// infinity for x beyond the double range.
double legacyExp(double x);

// One section for (rate in Hz, code, Q, gain dB, F Hz); the through record for codes without
// a filter and for a gain of 0 where the table says so.
MusicalEq::FilterCoef designLegacyFilter(int rate, int code, double q, double gainDb, double f);

}  // namespace LegacyEqDesign

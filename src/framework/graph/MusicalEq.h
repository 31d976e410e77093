#pragma once
#include <cstdint>

// Shared pieces of the EQ designers: the biquad record, the through setting, the parameter
// checks and the response of one section.
namespace MusicalEq {

// One second-order section for y[n] = b0·x[n] + b1·x[n-1] + b2·x[n-2] + a1·y[n-1] + a2·y[n-2].
// a1 and a2 carry the feedback sign: they are the negatives of p1, p2 in
// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + p1 z^-1 + p2 z^-2).
template <typename T>
struct FilterCoefT {
    T b0 = 1;
    T b1 = 0;
    T b2 = 0;
    T a1 = 0;
    T a2 = 0;
};
using FilterCoef = FilterCoefT<double>;

// The mixer's musical EQ types; only these three have design tables.
enum CATEGORY_OF_TYPE : std::uint32_t { Precise = 0, Aggressive = 1, Smooth = 2 };
enum CATEGORY_OF_SHAPE : std::uint32_t { LowShelf = 1, HighShelf = 2 };

inline bool checkZeroDiv(double x) { return x >= 1e-15 || x <= -1e-15; }
inline bool check0dB(double gainDb) { return -0.001 < gainDb && gainDb < 0.001; }
inline bool checkShelfShape(std::uint32_t shape) { return shape == LowShelf || shape == HighShelf; }
inline bool checkFa(double x) { return x > 0.0; }
inline bool checkFs(double x) { return x > 0.0; }
inline bool checkQf(double x) { return x > 0.0; }
inline bool checkFsOrfanidis(double fs) { return fs >= 44100.0; }
inline bool checkFc(double f, double fs) { return 0.0 < f && f < fs / 2.0; }
inline bool checkF0(double f, double fs) { return 0.0 < f && f < fs / 2.0; }
inline bool checkQfOrfanidis(double q) { return q >= 0.01; }
inline bool checkQp(double qp) { return -0.3 <= qp && qp <= 1.0; }
template <typename T>
bool checkCoefBuf(const FilterCoefT<T>* coef) {
    return coef != nullptr;
}

template <typename T>
bool setCoefThru(FilterCoefT<T>* coef) {
    if (!coef)
        return false;
    *coef = FilterCoefT<T>{};
    return true;
}

// Stores a record designed in double into a record of another value type.
template <typename T>
void store(const FilterCoef& from, FilterCoefT<T>* to) {
    to->b0 = static_cast<T>(from.b0);
    to->b1 = static_cast<T>(from.b1);
    to->b2 = static_cast<T>(from.b2);
    to->a1 = static_cast<T>(from.a1);
    to->a2 = static_cast<T>(from.a2);
}

// True when every value of the record is finite.
bool isFinite(const FilterCoef& coef);

// |H| in dB at frequency f for sample rate fs. Always finite: the squared magnitudes are
// kept inside [1e-30, DBL_MAX] before the logarithm, since rounding can take a notch's zero
// just below 0 and an absurd gain can overflow.
double sectionResponseDb(const FilterCoef& coef, double f, double fs);

}  // namespace MusicalEq

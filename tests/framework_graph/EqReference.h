/*
 * Holds a fixed table of single-band settings, each paired with the level expected at one probe
 * frequency. A caller walks the table, builds a band from each row and compares the computed
 * response with the stored one. The rows vary the designer, the filter shape, the sign of the gain
 * and Q, so that a change in one branch of the design code shows up in the rows that use it.
 */
#pragma once
#include <vector>

#include "framework/graph/EqBandSet.h"

// Reference responses of single bands at 44.1 kHz: the band's settings, a frequency and the
// response there in dB (rounded to 0.001 dB). The fuzz seeds are made from the same cases.
namespace EqReference {

// The table fills this struct by position, so reordering the fields would silently change the
// meaning of every row. The sampling rate is not a field: a caller has to design at 44.1 kHz for
// the expected levels to apply.
struct Case {
    // Points to a string literal, so it needs no ownership. It labels the row in failure messages.
    const char* name;
    // Takes an EqBandSet value. An unknown number would not be refused but would fall back to the
    // Legacy designer.
    int musicalType;
    int filterType;
    // Frequency in Hz, gain in dB and the user's Q. For the band-pass type g is no level but a
    // choice: 0 gives the band-pass and -1 the notch.
    double f, g, q;
    // Where the response is read, which need not be the band's own frequency f. Bells are probed
    // off centre as well, since each designer reaches the full gain at f and differs in width.
    double atHz;
    double expectedDb;
};

// The table is built on the first call and then shared. Being an inline function, it has one table
// for the whole program, and the returned reference stays valid until the program exits.
inline const std::vector<Case>& cases() {
    using B = EqBandSet;
    // Some rows can be checked by hand. The band-pass and the notch an octave below split the
    // power: 10^-0.5132 + 10^-0.1591 = 0.307 + 0.693 = 1. The 12 dB low-pass uses the warped
    // frequency ratio tan(π * 2000 / 44100) / tan(π * 1000 / 44100) = 2.0102, and 10 * log10(1 +
    // 2.0102^4) gives the 12.388 dB of loss.
    static const std::vector<Case> table = {
        {"Precise bell at f0", B::Precise, B::PEQ, 1000, 6, 1, 1000, 6.000},
        {"Precise bell an octave below", B::Precise, B::PEQ, 1000, 6, 1, 500, 2.762},
        {"Precise bell an octave above", B::Precise, B::PEQ, 1000, 6, 1, 2000, 2.755},
        {"Aggressive bell is wider", B::Aggressive, B::PEQ, 1000, 6, 1, 500, 5.085},
        {"Smooth bell at +15 is narrower", B::Smooth, B::PEQ, 1000, 15, 1, 500, 6.801},
        {"Precise bell at +15", B::Precise, B::PEQ, 1000, 15, 1, 500, 10.069},
        // Q 5 gives the shelf Qp 0.5.
        {"Precise low shelf at 20 Hz", B::Precise, B::LowShelf, 1000, 6, 5.0, 20, 6.001},
        {"Precise low shelf at its corner", B::Precise, B::LowShelf, 1000, 6, 5.0, 1000, 6.305},
        {"Precise low shelf dips above", B::Precise, B::LowShelf, 1000, 6, 5.0, 2000, -0.416},
        {"Precise low shelf at 20 kHz", B::Precise, B::LowShelf, 1000, 6, 5.0, 20000, -0.001},
        {"Precise high shelf at 20 Hz", B::Precise, B::HighShelf, 1000, 6, 5.0, 20, -0.003},
        {"Precise high shelf dips below", B::Precise, B::HighShelf, 1000, 6, 5.0, 500, -0.405},
        {"Precise high shelf at its corner", B::Precise, B::HighShelf, 1000, 6, 5.0, 1000, 6.628},
        {"Precise high shelf at 20 kHz", B::Precise, B::HighShelf, 1000, 6, 5.0, 20000, 6.000},
        {"Aggressive low shelf", B::Aggressive, B::LowShelf, 1000, 6, 1, 1000, 9.913},
        {"Aggressive high shelf", B::Aggressive, B::HighShelf, 1000, 6, 1, 1000, 7.361},
        {"Smooth low shelf", B::Smooth, B::LowShelf, 1000, 6, 1, 1000, 3.925},
        {"Smooth high shelf", B::Smooth, B::HighShelf, 1000, 6, 1, 1000, 3.917},
        {"Precise low shelf cut at 20 Hz", B::Precise, B::LowShelf, 1000, -6, 5.0, 20, -6.001},
        {"Precise low shelf cut is not a mirror", B::Precise, B::LowShelf, 1000, -6, 5.0, 1000, -6.617},
        {"legacy peaking below", B::Legacy, B::PEQ, 1000, 6, 1, 500, 2.821},
        {"legacy peaking at f0", B::Legacy, B::PEQ, 1000, 6, 1, 1000, 6.000},
        {"legacy peaking above", B::Legacy, B::PEQ, 1000, 6, 1, 2000, 2.802},
        {"legacy low shelf at 20 Hz", B::Legacy, B::LowShelf, 1000, 6, 1, 20, 5.998},
        {"legacy low shelf at its corner", B::Legacy, B::LowShelf, 1000, 6, 1, 1000, 3.508},
        {"legacy low shelf at 20 kHz", B::Legacy, B::LowShelf, 1000, 6, 1, 20000, 0.001},
        // The smooth step of the edge factors, below and above the logarithmic middle.
        {"Aggressive low shelf at 100 Hz", B::Aggressive, B::LowShelf, 100, 6, 1, 100, 11.038},
        {"Aggressive low shelf at 100 Hz, 40 Hz", B::Aggressive, B::LowShelf, 100, 6, 1, 40, 6.803},
        {"Aggressive low shelf cut at 100 Hz", B::Aggressive, B::LowShelf, 100, -6, 1, 100, -1.863},
        {"Aggressive low shelf at 5 kHz", B::Aggressive, B::LowShelf, 5000, 6, 1, 5000, 9.186},
        // The user's Q moves the Precise shelf's Qs, with the mix scaled below Qp 0.
        {"Precise low shelf at Q 1", B::Precise, B::LowShelf, 1000, 6, 1, 1000, 4.368},
        {"Precise low shelf at Q 0.3", B::Precise, B::LowShelf, 1000, 6, 0.3, 1000, 3.675},
        {"Precise high shelf cut at Q 0.3", B::Precise, B::HighShelf, 1000, -6, 0.3, 1000, -3.596},
        {"Precise high shelf at Q 2", B::Precise, B::HighShelf, 4000, 12, 2, 4000, 10.405},
        {"legacy high shelf at 20 Hz", B::Legacy, B::HighShelf, 1000, 6, 1, 20, 0.003},
        {"legacy high shelf at its corner", B::Legacy, B::HighShelf, 1000, 6, 1, 1000, 3.508},
        {"legacy high shelf at 10 kHz", B::Legacy, B::HighShelf, 1000, 6, 1, 10000, 5.971},
        {"legacy high shelf cut at 100 Hz", B::Legacy, B::HighShelf, 1000, -6, 1, 100, -0.085},
        {"legacy high shelf, +12 dB at 5 kHz", B::Legacy, B::HighShelf, 5000, 12, 1, 10000, 10.917},
        {"LPF12 an octave above", B::Precise, B::LPF_12dBSlope, 1000, 0, 1, 2000, -12.388},
        {"band-pass at its centre", B::Precise, B::BandPass, 1000, 0, 1, 1000, 0.000},
        {"band-pass an octave below", B::Precise, B::BandPass, 1000, 0, 1, 500, -5.132},
        {"notch an octave below", B::Precise, B::BandPass, 1000, -1, 1, 500, -1.591},
    };
    return table;
}

}  // namespace EqReference

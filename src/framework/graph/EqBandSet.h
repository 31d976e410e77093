#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "framework/graph/MusicalEq.h"

// The bands of an EQ as the graph sees them, and their response in dB. Each band designs its
// sections anew on every call; nothing is cached. GUI thread (or any one thread).
class EqBandSet {
public:
    enum BandID : int { Band1 = 0, Band10 = 9, BandAll = 10, NumberOfBandIDs = 11 };
    enum FilterType : int {
        PEQ = 0,
        BandPass = 1,
        LowShelf = 2,
        HighShelf = 3,
        HPF_6dBSlope = 4,
        HPF_12dBSlope = 5,
        HPF_18dBSlope = 6,
        HPF_24dBSlope = 7,
        LPF_6dBSlope = 8,
        LPF_12dBSlope = 9,
        FilterNone = 10,
    };
    enum ParamType : int { F = 0, G = 1, Q = 2 };
    enum SamplingRate : int { Rate44100Hz = 0, Rate48000Hz = 1, Rate88200Hz = 2, Rate96000Hz = 3 };
    // 0..2 are the designers' musical types; 3 and every other value use the legacy designer.
    enum MusicalType : int { Precise = 0, Aggressive = 1, Smooth = 2, Legacy = 3 };

    static constexpr int kBandCount = 10;
    // The most sections one band needs (HPF 18 and 24 dB/oct).
    static constexpr int kMaxSections = 2;

    struct Band {
        bool on = false;
        int filterType = FilterNone;
        double f = 100.0;
        double g = 20.0;
        double q = 1.0;
    };

    // Bands 0..9 and BandAll (stored only; the sum reads the bands' own flags).
    bool setBandOnOff(int band, bool on);
    // Bands 0..9; any type value is kept, an unknown one draws flat.
    bool setBandFilterType(int band, int filterType);
    // Bands 0..9; a parameter other than F, G, Q is accepted and never read.
    bool setBandFilterParam(int band, int paramType, double value);
    void setSamplingRate(int rate) { m_samplingRate = rate; }
    void setMusicalType(int type) { m_musicalType = type; }

    const Band& band(int index) const { return m_bands[static_cast<std::size_t>(index)]; }
    int samplingRate() const { return m_samplingRate; }
    int musicalType() const { return m_musicalType; }
    double samplingRateHz() const;

    // n frequencies from 20 Hz to exactly 20 kHz, geometrically spaced (the step's exponent
    // taken in single precision, as the mixer does); n zeros for n < 3.
    static std::vector<double> generateFrequencyList(int count);

    // The band's sections; every record starts as the through record, so a section whose
    // designer refuses its parameters adds 0 dB. Returns the number of sections.
    int designSections(int band, std::array<MusicalEq::FilterCoef, kMaxSections>& sections) const;

    // dB per frequency for one band (0..9) or, for BandAll, the sum of bands 0..9. Zeros for
    // a band that is off or out of range. Every value is finite.
    std::vector<double> generateGainList(int band, const std::vector<double>& freqs) const;
    // Adds the band's response to `gains` (same length as freqs).
    void addGainList(int band, const std::vector<double>& freqs, std::vector<double>& gains) const;

    // The shelf designer's Qp for the user's Q: -0.3 at 0.1, -0.1 at 0.5, 0 at 1, 1 at 10.
    static double shelfQp(double q);

private:
    std::array<Band, kBandCount> m_bands{};
    bool m_allOn = false;
    int m_samplingRate = Rate44100Hz;
    int m_musicalType = Legacy;
};

/*
 * Turns band settings into filter coefficients and those into gain curves in dB. The setters only
 * store; designSections computes the coefficients anew for each curve, so a change shows in the
 * next generateGainList. A band becomes one or two sections in cascade, and since their gains are
 * in dB, addGainList sums them over sections and bands. generateFrequencyList can supply the
 * frequency axis, and gains[i] belongs to freqs[i].
 */
#include "framework/graph/EqBandSet.h"

#include <algorithm>
#include <cmath>

#include "framework/graph/LegacyEqDesign.h"
#include "framework/graph/PropQBell.h"
#include "framework/graph/VariQShelf.h"

namespace {

using MusicalEq::FilterCoef;

// A negative band turns into a huge unsigned number, so one comparison checks both ends.
bool isBand(int band) { return static_cast<unsigned>(band) < static_cast<unsigned>(EqBandSet::kBandCount); }

// Scales the leading denominator term p0 to 1 and stores p1 and p2 with their signs flipped. A p0
// refused by checkZeroDiv gives default coefficients.
FilterCoef normalise(double z0, double z1, double z2, double p0, double p1, double p2) {
    if (!MusicalEq::checkZeroDiv(p0))
        return {};
    return {z0 / p0, z1 / p0, z2 / p0, -p1 / p0, -p2 / p0};
}

// The Butterworth Qs as the mixer stores them, in single precision.
constexpr double kQ12 = static_cast<double>(0.707106f);
// At its corner a second-order section has gain Q, and 0.541196 * 1.306563 is about 0.7071, so
// this pair together is 3 dB down there.
constexpr double kQ24a = static_cast<double>(0.541196f);
constexpr double kQ24b = static_cast<double>(1.306563f);

// k is tan(pi * f / fs); at f = fs / 4 it is 1 and the coefficients come out as 0.5, -0.5, 0, 0,
// 0.
FilterCoef highPass6(double k) { return normalise(1.0, -1.0, 0.0, 1.0 + k, k - 1.0, 0.0); }
FilterCoef lowPass6(double k) { return normalise(k, k, 0.0, 1.0 + k, k - 1.0, 0.0); }
FilterCoef highPass12(double k, double q) {
    return normalise(1.0, -2.0, 1.0, 1.0 + k / q + k * k, -2.0 * (1.0 - k * k), 1.0 - k / q + k * k);
}
FilterCoef lowPass12(double k, double q) {
    return normalise(k * k, 2.0 * k * k, k * k, 1.0 + k / q + k * k, -2.0 * (1.0 - k * k), 1.0 - k / q + k * k);
}

}  // namespace

bool EqBandSet::setBandOnOff(int band, bool on) {
    if (band == BandAll) {
        m_allOn = on;
        return true;
    }
    if (!isBand(band))
        return false;
    m_bands[static_cast<std::size_t>(band)].on = on;
    return true;
}

// The type is stored unchecked; designSections leaves default coefficients for one it does not
// know.
bool EqBandSet::setBandFilterType(int band, int filterType) {
    if (!isBand(band))
        return false;
    m_bands[static_cast<std::size_t>(band)].filterType = filterType;
    return true;
}

bool EqBandSet::setBandFilterParam(int band, int paramType, double value) {
    if (!isBand(band))
        return false;
    Band& b = m_bands[static_cast<std::size_t>(band)];
    switch (paramType) {
    case F: b.f = value; break;
    case G: b.g = value; break;
    case Q: b.q = value; break;
    // An unknown paramType changes nothing, and the call still returns true.
    default: break;
    }
    return true;
}

double EqBandSet::samplingRateHz() const {
    switch (m_samplingRate) {
    case Rate44100Hz: return 44100.0;
    case Rate48000Hz: return 48000.0;
    case Rate88200Hz: return 88200.0;
    default: return 96000.0;
    }
}

std::vector<double> EqBandSet::generateFrequencyList(int count) {
    if (count <= 0)
        return {};
    std::vector<double> freqs(static_cast<std::size_t>(count), 0.0);
    // Under three points the list stays all zeros.
    if (count < 3)
        return freqs;
    // Steps by equal ratios over the three decades from 20 Hz to 20 kHz: four points give a ratio
    // of about 10, hence 20, 200, 2000, 20000.
    const double exponent = static_cast<double>(1.0f / static_cast<float>(count - 1));
    const double ratio = std::pow(1000.0, exponent);
    freqs[0] = 20.0;
    for (int i = 0; i + 2 < count; ++i)
        freqs[static_cast<std::size_t>(i) + 1] = freqs[static_cast<std::size_t>(i)] * ratio;
    freqs.back() = 20000.0;
    return freqs;
}

// Maps Q piecewise and without jumps: 0.1 gives -0.3, 0.5 gives -0.1, 2 gives 0.2 and 10 gives 1.
double EqBandSet::shelfQp(double q) {
    const double qc = std::min(10.0, std::max(0.1, q));
    if (qc > 2.0)
        return qc / 10.0;
    if (qc > 0.5)
        return (2.0 * qc - 1.0) * 0.1 - 0.1;
    return (10.0 * qc - 1.0) * 0.5 * 0.1 - 0.3;
}

int EqBandSet::designSections(int band, std::array<FilterCoef, kMaxSections>& sections) const {
    sections.fill(FilterCoef{});
    if (!isBand(band))
        return 0;
    const Band& b = m_bands[static_cast<std::size_t>(band)];
    const double fs = samplingRateHz();
    // The cast also sends negative types to the legacy design.
    const bool legacy = static_cast<unsigned>(m_musicalType) >= 3u;
    const auto type = static_cast<MusicalEq::CATEGORY_OF_TYPE>(m_musicalType);
    // The floors avoid a zero frequency and a division by a zero Q; the legacy designs get the
    // stored values instead.
    const double f = std::max(15.0, b.f);
    const double q = std::max(0.1, b.q);
    const double k = std::tan(M_PI * f / fs);
    const int rate = static_cast<int>(fs);

    int count = 1;
    switch (b.filterType) {
    case PEQ:
        if (legacy)
            sections[0] = LegacyEqDesign::designLegacyFilter(rate, LegacyEqDesign::Peaking, b.q, b.g, b.f);
        else if (b.g != 0.0)
            PropQBell::setCoef(type, f, b.g, q, fs, &sections[0]);
        break;
    case BandPass: {
        const double p0 = 1.0 + k / q + k * k;
        const double p1 = -2.0 * (1.0 - k * k);
        const double p2 = 1.0 - k / q + k * k;
        // Only the sign of g counts here: zero or more gives a band-pass, less gives a notch at f.
        sections[0] = b.g >= 0.0 ? normalise(k / q, 0.0, -k / q, p0, p1, p2)
                                 : normalise(1.0 + k * k, -2.0 * (1.0 - k * k), 1.0 + k * k, p0, p1, p2);
        break;
    }
    case LowShelf:
    case HighShelf: {
        const bool low = b.filterType == LowShelf;
        if (legacy)
            sections[0] = LegacyEqDesign::designLegacyFilter(
                rate, low ? LegacyEqDesign::LowShelf2 : LegacyEqDesign::HighShelf2, b.q, b.g, b.f);
        else if (b.g != 0.0)
            VariQShelf::setCoef(type, low ? MusicalEq::LowShelf : MusicalEq::HighShelf, f, b.g, shelfQp(b.q), fs,
                                &sections[0]);
        break;
    }
    case HPF_6dBSlope: sections[0] = highPass6(k); break;
    case HPF_12dBSlope: sections[0] = highPass12(k, kQ12); break;
    case HPF_18dBSlope:
        sections[0] = highPass6(k);
        // A first-order section followed by one with Q 1 makes a third-order Butterworth.
        sections[1] = highPass12(k, 1.0);
        count = 2;
        break;
    case HPF_24dBSlope:
        sections[0] = highPass12(k, kQ24a);
        sections[1] = highPass12(k, kQ24b);
        count = 2;
        break;
    case LPF_6dBSlope: sections[0] = lowPass6(k); break;
    case LPF_12dBSlope: sections[0] = lowPass12(k, kQ12); break;
    default: break;
    }
    // A design that overflowed (an absurd gain) is no picture of the mixer either.
    for (int i = 0; i < count; ++i) {
        if (!MusicalEq::isFinite(sections[static_cast<std::size_t>(i)]))
            sections[static_cast<std::size_t>(i)] = FilterCoef{};
    }
    return count;
}

void EqBandSet::addGainList(int band, const std::vector<double>& freqs, std::vector<double>& gains) const {
    // A band that is off adds nothing, and lists of unequal length are refused so that gains[i]
    // stays in range.
    if (!isBand(band) || !m_bands[static_cast<std::size_t>(band)].on || gains.size() != freqs.size())
        return;
    std::array<FilterCoef, kMaxSections> sections;
    const int count = designSections(band, sections);
    const double fs = samplingRateHz();
    for (int s = 0; s < count; ++s) {
        for (std::size_t i = 0; i < freqs.size(); ++i)
            gains[i] += MusicalEq::sectionResponseDb(sections[static_cast<std::size_t>(s)], freqs[i], fs);
    }
}

std::vector<double> EqBandSet::generateGainList(int band, const std::vector<double>& freqs) const {
    std::vector<double> gains(freqs.size(), 0.0);
    if (band == BandAll) {
        for (int b = 0; b < kBandCount; ++b)
            addGainList(b, freqs, gains);
    } else {
        // A band out of range leaves all gains at 0.
        addGainList(band, freqs, gains);
    }
    return gains;
}

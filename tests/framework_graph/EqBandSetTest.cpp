/*
 * Exercises a set of equaliser bands through its public setters and reads the result back as a
 * list of gains in dB, one for each requested frequency. The tests build a set, choose the
 * designer and band settings, then ask for one band or for the sum over the bands that are on.
 * They cover refused indices, summing, fallbacks for unknown settings, and extreme values that
 * must still give finite numbers. Each test makes its own set, so the order of the tests does not
 * matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/graph/EqBandSet.h"

namespace {

// With 481 points there are 480 logarithmic steps, and the first and last points are exactly 20 Hz
// and 20000 Hz.
std::vector<double> grid() { return EqBandSet::generateFrequencyList(481); }

bool allFinite(const std::vector<double>& v) {
    for (double x : v) {
        if (!std::isfinite(x))
            return false;
    }
    return true;
}

TEST(EqBandSet, StartsWithEveryBandOffAndRefusesUnknownBands) {
    EqBandSet set;
    for (double g : set.generateGainList(EqBandSet::BandAll, grid()))
        ASSERT_EQ(g, 0);
    // The index for the whole set is accepted here although it is no drawable band, whereas 11 and
    // -1 are refused through the return value.
    EXPECT_TRUE(set.setBandOnOff(EqBandSet::BandAll, true));
    EXPECT_FALSE(set.setBandOnOff(11, true));
    EXPECT_FALSE(set.setBandOnOff(-1, true));
    EXPECT_FALSE(set.setBandFilterType(10, EqBandSet::PEQ));
    EXPECT_FALSE(set.setBandFilterParam(10, EqBandSet::F, 1));
    EXPECT_TRUE(set.setBandFilterParam(3, 7, 1));  // kept, never read
    // BandAll's own flag draws nothing.
    for (double g : set.generateGainList(EqBandSet::BandAll, grid()))
        ASSERT_EQ(g, 0);
    // A band that is on with no filter is flat.
    set.setBandOnOff(2, true);
    for (double g : set.generateGainList(EqBandSet::BandAll, grid()))
        ASSERT_EQ(g, 0);
    // An unknown band yields zeros, not an empty list, so the result still has one gain for each
    // requested frequency.
    EXPECT_TRUE(set.generateGainList(11, grid()) == std::vector<double>(481, 0.0));
}

TEST(EqBandSet, SumsTheBandsThatAreOn) {
    EqBandSet set;
    set.setMusicalType(EqBandSet::Precise);
    set.setBandOnOff(4, true);
    set.setBandFilterType(4, EqBandSet::HPF_12dBSlope);
    set.setBandFilterParam(4, EqBandSet::F, 100);
    const std::vector<double> hpfOnly = set.generateGainList(EqBandSet::BandAll, {100, 20000});
    EXPECT_NEAR(hpfOnly[0], -3.01, 0.005);
    EXPECT_NEAR(hpfOnly[1], 0, 0.001);

    set.setBandOnOff(1, true);
    set.setBandFilterType(1, EqBandSet::PEQ);
    set.setBandFilterParam(1, EqBandSet::F, 1000);
    set.setBandFilterParam(1, EqBandSet::G, 6);
    const std::vector<double> freqs = grid();
    const std::vector<double> sum = set.generateGainList(EqBandSet::BandAll, freqs);
    const std::vector<double> bell = set.generateGainList(1, freqs);
    const std::vector<double> hpf = set.generateGainList(4, freqs);
    // Bands in series multiply their magnitudes, so their dB values add. The tolerance leaves room
    // only for rounding.
    for (std::size_t i = 0; i < freqs.size(); ++i)
        ASSERT_NEAR(sum[i], bell[i] + hpf[i], 1e-12) << freqs[i];

    // Switching a band off removes it from the sum.
    set.setBandOnOff(1, false);
    EXPECT_EQ(set.generateGainList(EqBandSet::BandAll, freqs), hpf);
}

TEST(EqBandSet, UnknownRatesUse96kHzAndUnknownMusicalTypesTheLegacyDesigner) {
    EqBandSet a;
    a.setSamplingRate(7);
    EXPECT_EQ(a.samplingRateHz(), 96000);
    a.setSamplingRate(-1);
    EXPECT_EQ(a.samplingRateHz(), 96000);

    // The probe is at 500 Hz, off the bell's centre: at 1000 Hz each designer reaches the same 6
    // dB, and the designers could not be told apart there.
    auto bellAt = [](int musicalType, double hz) {
        EqBandSet s;
        s.setMusicalType(musicalType);
        s.setBandOnOff(0, true);
        s.setBandFilterType(0, EqBandSet::PEQ);
        s.setBandFilterParam(0, EqBandSet::F, 1000);
        s.setBandFilterParam(0, EqBandSet::G, 6);
        return s.generateGainList(0, {hz})[0];
    };
    EXPECT_EQ(bellAt(-1, 500), bellAt(EqBandSet::Legacy, 500));
    EXPECT_EQ(bellAt(9, 500), bellAt(EqBandSet::Legacy, 500));
    EXPECT_NE(bellAt(EqBandSet::Precise, 500), bellAt(EqBandSet::Legacy, 500));
}

// A designer that refuses leaves the through record: the band adds 0 dB (and, under the
// sanitizers, reads nothing uninitialised).
TEST(EqBandSet, RefusedDesignAddsNothing) {
    EqBandSet set;
    set.setMusicalType(EqBandSet::Precise);
    set.setBandOnOff(0, true);
    set.setBandFilterType(0, EqBandSet::PEQ);
    set.setBandFilterParam(0, EqBandSet::F, 30000);
    // The gain must not be 0 here, because a 0 dB bell would be flat even if its design were
    // accepted.
    set.setBandFilterParam(0, EqBandSet::G, 6);
    for (double g : set.generateGainList(EqBandSet::BandAll, grid()))
        ASSERT_EQ(g, 0);
}

// Every setting at or past its table's ends gives a finite curve.
TEST(EqBandSet, ExtremeSettingsGiveFiniteCurves) {
    const double gains[] = {-INFINITY, -1000, -18, 0, 18, 1000, INFINITY, NAN};
    const double freqs[] = {0, 15, 20, 1000, 20000, 22050, 30000, 1e9, -5, NAN, INFINITY};
    const double qs[] = {0, 0.1, 1, 10, 100, -1, NAN, INFINITY};
    // The loops cover 4 * 13 * 8 * 11 * 8 = 36608 combinations, which is why each curve has just
    // 64 points. A new set for each combination keeps one setting from hiding behind the last.
    for (int m : {EqBandSet::Precise, EqBandSet::Aggressive, EqBandSet::Smooth, EqBandSet::Legacy}) {
        for (int type = -1; type <= 11; ++type) {
            for (double g : gains) {
                for (double f : freqs) {
                    for (double q : qs) {
                        EqBandSet set;
                        set.setMusicalType(m);
                        set.setBandOnOff(0, true);
                        set.setBandFilterType(0, type);
                        set.setBandFilterParam(0, EqBandSet::F, f);
                        set.setBandFilterParam(0, EqBandSet::G, g);
                        set.setBandFilterParam(0, EqBandSet::Q, q);
                        ASSERT_TRUE(allFinite(set.generateGainList(0, EqBandSet::generateFrequencyList(64))))
                            << "musical " << m << " type " << type << " g " << g << " f " << f << " q " << q;
                    }
                }
            }
        }
    }
}

// A notch evaluated exactly at its own centre, including the ends of the frequency grid.
TEST(EqBandSet, NotchAtItsOwnCentreIsFinite) {
    for (double f : {20.0, 1000.0, 20000.0}) {
        EqBandSet set;
        set.setBandOnOff(0, true);
        set.setBandFilterType(0, EqBandSet::BandPass);
        set.setBandFilterParam(0, EqBandSet::F, f);
        // For this filter type the gain acts as a switch: -1 selects the notch, while 0 gives the
        // band-pass.
        set.setBandFilterParam(0, EqBandSet::G, -1);
        const std::vector<double> gains = set.generateGainList(0, grid());
        ASSERT_TRUE(allFinite(gains)) << f;
        // The 481-point grid lands exactly on 20 and 20000 Hz but not on 1000 Hz, which would fall
        // at index 271.8. Asking for the single frequency f therefore evaluates every centre
        // exactly, where the magnitude is nearly zero and its logarithm most delicate.
        EXPECT_LT(set.generateGainList(0, {f})[0], -60) << f;
    }
}

}  // namespace

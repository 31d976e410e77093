/*
 * Checks the filter designers behind the equaliser bands, both through a whole band set and by
 * calling the designers directly. Most band tests build a set with band 0 alone switched on and
 * read its response at one frequency. Other tests take the coefficient records themselves and
 * compare two independent ways of computing the same response. The rest pin the numeric helpers,
 * namely the exponential, the frequency list, the Q mapping and the smooth step, and the rule that
 * a refused design leaves the caller's record as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "EqReference.h"
#include "framework/graph/EqBandSet.h"
#include "framework/graph/LegacyEqDesign.h"
#include "framework/graph/MusicalEq.h"
#include "framework/graph/PropQBell.h"
#include "framework/graph/VariQShelf.h"

namespace {

using MusicalEq::FilterCoef;
using MusicalEq::sectionResponseDb;

// Must agree with the default rate of oneBand, because sections designed through that helper are
// evaluated at this rate.
constexpr double kFs = 44100.0;

// Uses band 0 and leaves the others off, so the response read later belongs to this filter alone.
EqBandSet oneBand(int musicalType, int filterType, double f, double g, double q, int rate = EqBandSet::Rate44100Hz) {
    EqBandSet set;
    set.setMusicalType(musicalType);
    set.setSamplingRate(rate);
    set.setBandOnOff(0, true);
    set.setBandFilterType(0, filterType);
    set.setBandFilterParam(0, EqBandSet::F, f);
    set.setBandFilterParam(0, EqBandSet::G, g);
    set.setBandFilterParam(0, EqBandSet::Q, q);
    return set;
}

double bandDb(const EqBandSet& set, double hz) { return set.generateGainList(0, {hz})[0]; }

// |H| of the record evaluated directly as a complex transfer function.
double directDb(const FilterCoef& c, double f, double fs) {
    // This is z^-1 on the unit circle. At f = fs / 4 the angle is -90 degrees, so z1 is -j and z2
    // is -1.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * f / fs);
    const std::complex<double> z2 = z1 * z1;
    // The record stores its feedback coefficients with the sign they have in the recursion y = ...
    // + a1 * y1 + a2 * y2, hence the minus signs in the denominator.
    const std::complex<double> h = (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 - c.a1 * z1 - c.a2 * z2);
    return 20.0 * std::log10(std::abs(h));
}

// Takes the middle of n equal logarithmic steps between 20 Hz and 20 kHz, so neither end is ever
// hit. For n = 1 the single point is 20 * 1000^0.5, about 632.5 Hz.
std::vector<double> sweep(int n) {
    std::vector<double> f;
    for (int i = 0; i < n; ++i)
        f.push_back(20.0 * std::pow(1000.0, (i + 0.5) / n));
    return f;
}

TEST(EqDesign, ReferenceResponses) {
    for (const EqReference::Case& c : EqReference::cases()) {
        const EqBandSet set = oneBand(c.musicalType, c.filterType, c.f, c.g, c.q);
        // The table is rounded to 0.001 dB, an error of up to 0.0005, so the tolerance leaves just
        // 0.0001 dB for the computation.
        EXPECT_NEAR(bandDb(set, c.atHz), c.expectedDb, 6e-4) << c.name;
    }
}

// The φ form of the response must equal |H| computed directly; this catches a sign slip in
// a1/a2, which the reference points alone can miss.
TEST(EqDesign, ResponseFormulaMatchesTheTransferFunction) {
    struct Design {
        std::string name;
        std::vector<FilterCoef> sections;
    };
    std::vector<Design> designs;
    const int musicalTypes[] = {EqBandSet::Precise, EqBandSet::Aggressive, EqBandSet::Smooth, EqBandSet::Legacy};
    for (int m : musicalTypes) {
        // Walks the filter types as consecutive integers, so it relies on the enumerators between
        // these two having no gaps.
        for (int type = EqBandSet::PEQ; type <= EqBandSet::LPF_12dBSlope; ++type) {
            for (double g : {9.0, -9.0}) {
                const EqBandSet set = oneBand(m, type, 700, g, 2.0);
                std::array<FilterCoef, EqBandSet::kMaxSections> s;
                // Only the first n entries of the array belong to the design. The copy below stops
                // there and ignores the rest.
                const int n = set.designSections(0, s);
                designs.push_back({"musical " + std::to_string(m) + " type " + std::to_string(type) + " gain " +
                                       std::to_string(g),
                                   std::vector<FilterCoef>(s.begin(), s.begin() + n)});
            }
        }
    }
    for (int code = 0; code <= 13; ++code) {
        for (double g : {7.0, -7.0}) {
            designs.push_back({"legacy code " + std::to_string(code) + " gain " + std::to_string(g),
                               {LegacyEqDesign::designLegacyFilter(48000, code, 1.3, g, 2500)}});
        }
    }
    for (const Design& d : designs) {
        for (double f : sweep(200)) {
            double phiDb = 0;
            double direct = 0;
            for (const FilterCoef& s : d.sections) {
                // The name's prefix selects the sampling rate: records from designLegacyFilter
                // were made for 48000 Hz, the others for kFs. Designs of the Legacy musical type
                // are named "musical ..." and so correctly use kFs. Renaming a design can
                // therefore change the rate it is evaluated at.
                phiDb += sectionResponseDb(s, f, d.name.rfind("legacy", 0) == 0 ? 48000 : kFs);
                direct += directDb(s, f, d.name.rfind("legacy", 0) == 0 ? 48000 : kFs);
            }
            ASSERT_NEAR(phiDb, direct, 1e-9) << d.name << " at " << f;
        }
    }
}

TEST(EqDesign, BellPeaksAtItsGainAtItsFrequency) {
    for (int m : {EqBandSet::Precise, EqBandSet::Aggressive, EqBandSet::Smooth, EqBandSet::Legacy}) {
        for (double g : {-15.0, -3.0, 3.0, 12.0}) {
            for (double f : {100.0, 1000.0, 8000.0}) {
                const EqBandSet set = oneBand(m, EqBandSet::PEQ, f, g, 1.0);
                const double peak = bandDb(set, f);
                EXPECT_NEAR(peak, g, 1e-6) << m << " " << g << " " << f;
                // Absolute values let one comparison serve boosts and cuts: 10 % to either side,
                // the curve must be closer to 0 dB.
                for (double ratio : {0.9, 1.1})
                    EXPECT_LT(std::abs(bandDb(set, f * ratio)), std::abs(peak)) << m << " " << g << " " << f;
            }
        }
    }
}

// Where a type's boost and cut rows are equal, a cut is the exact mirror of the boost.
TEST(EqDesign, BoostAndCutMirrorWhereTheirRowsAreEqual) {
    struct Row {
        int musicalType, filterType;
    };
    // The Precise shelves are absent because their cut is no mirror: the reference table has 6.305
    // dB at the corner for +6 and -6.617 dB for -6.
    const Row rows[] = {{EqBandSet::Precise, EqBandSet::PEQ},
                        {EqBandSet::Smooth, EqBandSet::LowShelf},
                        {EqBandSet::Smooth, EqBandSet::HighShelf}};
    for (const Row& r : rows) {
        for (double g : {1.0, 6.0, 15.0}) {
            const EqBandSet boost = oneBand(r.musicalType, r.filterType, 1000, g, 1.0);
            const EqBandSet cut = oneBand(r.musicalType, r.filterType, 1000, -g, 1.0);
            for (double f : sweep(50))
                EXPECT_NEAR(bandDb(boost, f), -bandDb(cut, f), 1e-9) << r.filterType << " " << g << " " << f;
        }
    }
}

TEST(EqDesign, PassFiltersAreThreeDecibelsDownAtTheirFrequency) {
    // Half power is 10 * log10(0.5) = -3.0103 dB, and it holds for the whole cascade. Two equal
    // sections, each 3 dB down, would read -6.02 dB instead.
    for (int type : {EqBandSet::HPF_6dBSlope, EqBandSet::HPF_12dBSlope, EqBandSet::HPF_18dBSlope,
                     EqBandSet::HPF_24dBSlope, EqBandSet::LPF_6dBSlope, EqBandSet::LPF_12dBSlope}) {
        for (double f : {100.0, 1000.0, 5000.0}) {
            // G, Q and the musical type are ignored.
            EXPECT_NEAR(bandDb(oneBand(EqBandSet::Smooth, type, f, -12, 7), f), -3.0103, 1e-4) << type << " " << f;
        }
    }
}

TEST(EqDesign, LegacyExponentialMatchesPow) {
    for (double g = 0; g <= 120; g += 0.25) {
        // Since e^(g / 20 * ln 10) equals 10^(g / 20), 120 dB must give 1e6. The results span six
        // decades, so the tolerance is relative.
        const double x = g / 20.0 * std::log(10.0);
        const double expected = std::pow(10.0, g / 20.0);
        EXPECT_NEAR(LegacyEqDesign::legacyExp(x), expected, expected * 1e-11) << g;
    }
    EXPECT_TRUE(std::isinf(LegacyEqDesign::legacyExp(1e6)));
}

TEST(EqDesign, FrequencyListUsesASinglePrecisionStep) {
    const std::vector<double> five = EqBandSet::generateFrequencyList(5);
    // Five points make four steps, and 1/4 is exact in single precision, so the double-precision
    // ratio matches here. 1/480 is not exact, which is what the 481-point list below reveals.
    const double r = std::pow(1000.0, 0.25);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[0], 20);
    EXPECT_DOUBLE_EQ(five[1], 20 * r);
    EXPECT_DOUBLE_EQ(five[2], 20 * r * r);
    EXPECT_DOUBLE_EQ(five[3], 20 * r * r * r);
    EXPECT_EQ(five[4], 20000);

    const std::vector<double> wide = EqBandSet::generateFrequencyList(481);
    const double step = std::pow(1000.0, static_cast<double>(1.0f / 480.0f));
    EXPECT_EQ(wide[1], 20 * step);
    EXPECT_NE(wide[1], 20 * std::pow(1000.0, 1.0 / 480.0));
    // The last point is exactly 20000 although the rounded step, multiplied up 480 times, would
    // drift from it.
    EXPECT_EQ(wide.back(), 20000);

    // Two points give zeros rather than the ends 20 and 20000, and a count of zero or less gives
    // an empty list.
    EXPECT_EQ(EqBandSet::generateFrequencyList(2), (std::vector<double>{0, 0}));
    EXPECT_TRUE(EqBandSet::generateFrequencyList(0).empty());
    EXPECT_TRUE(EqBandSet::generateFrequencyList(-4).empty());
}

TEST(EqDesign, ShelfQpFollowsTheUsersQContinuously) {
    // The mapping is held at its ends: 0.05 gives the same -0.3 as 0.1, and 20 the same 1.0 as 10.
    const std::pair<double, double> rows[] = {{0.05, -0.3}, {0.1, -0.3}, {0.5, -0.1}, {1, 0},
                                              {2, 0.2},     {10, 1.0},   {20, 1.0}};
    for (const auto& [q, qp] : rows)
        EXPECT_NEAR(EqBandSet::shelfQp(q), qp, 1e-12) << q;
}

TEST(EqDesign, SmoothStepOnLogFrequency) {
    const double mid = std::sqrt(20.0 * 20000.0);
    EXPECT_NEAR(VariQShelf::interpolateOnLogFreq(mid, 20, 20000, 2, 1), 1.5, 1e-12);
    // 100 Hz lies 0.233 of the way up in log frequency. A straight line would give 1.767, while
    // the eased curve has moved only about 2 * 0.233² = 0.109 away from 2.
    EXPECT_NEAR(VariQShelf::interpolateOnLogFreq(100, 20, 20000, 2, 1), 1.89, 0.005);
    EXPECT_EQ(VariQShelf::interpolateOnLogFreq(20, 20, 20000, 2, 1), 2);
    EXPECT_EQ(VariQShelf::interpolateOnLogFreq(5, 20, 20000, 2, 1), 2);
    EXPECT_EQ(VariQShelf::interpolateOnLogFreq(20000, 20, 20000, 2, 1), 1);
    EXPECT_EQ(VariQShelf::interpolateOnLogFreq(1e6, 20, 20000, 2, 1), 1);
    // Monotonic between the anchors.
    double last = 2;
    for (double f : sweep(100)) {
        const double v = VariQShelf::interpolateOnLogFreq(f, 20, 20000, 2, 1);
        EXPECT_LE(v, last + 1e-12) << f;
        last = v;
    }
}

TEST(EqDesign, DesignersRefuseWhatTheyCannotPlaceAndLeaveTheRecord) {
    // Five distinct values that are no real design, so that even a partial write by a refusing
    // designer shows.
    FilterCoef marked{2, 3, 4, 5, 6};
    auto untouched = [&] { return marked.b0 == 2 && marked.b1 == 3 && marked.b2 == 4 && marked.a1 == 5 && marked.a2 == 6; };
    EXPECT_FALSE(PropQBell::setCoef(MusicalEq::Precise, 30000, 6, 1, kFs, &marked));  // above fs/2
    EXPECT_FALSE(PropQBell::setCoef(MusicalEq::Precise, 1000, 6, 1, 32000, &marked));  // fs too low
    EXPECT_FALSE(PropQBell::setCoef(static_cast<MusicalEq::CATEGORY_OF_TYPE>(3), 1000, 6, 1, kFs, &marked));
    EXPECT_FALSE(VariQShelf::setCoef(MusicalEq::Precise, MusicalEq::LowShelf, 1000, 6, 1.5, kFs, &marked));
    EXPECT_FALSE(VariQShelf::setCoef(MusicalEq::Precise, static_cast<MusicalEq::CATEGORY_OF_SHAPE>(3), 1000, 6, 0,
                                     kFs, &marked));
    // Has to come before the next call, which succeeds and overwrites the same record.
    EXPECT_TRUE(untouched());
    // Aggressive and Smooth ignore the user's Q, so an out-of-range one is no refusal.
    EXPECT_TRUE(VariQShelf::setCoef(MusicalEq::Smooth, MusicalEq::LowShelf, 1000, 6, 1.5, kFs, &marked));
    // Below 0.001 dB every designer gives the through record.
    FilterCoef thru{2, 3, 4, 5, 6};
    EXPECT_TRUE(PropQBell::setCoef(MusicalEq::Aggressive, 1000, 0.0005, 1, kFs, &thru));
    EXPECT_EQ(thru.b0, 1);
    EXPECT_EQ(thru.a2, 0);
    // The float record takes the double design.
    MusicalEq::FilterCoefT<float> small;
    FilterCoef big;
    ASSERT_TRUE(PropQBell::setCoef(MusicalEq::Precise, 1000, 6, 1, kFs, &small));
    ASSERT_TRUE(PropQBell::setCoef(MusicalEq::Precise, 1000, 6, 1, kFs, &big));
    EXPECT_EQ(small.a1, static_cast<float>(big.a1));
}

TEST(EqDesign, ShelfCornerStaysBelowNyquist) {
    // A corner above fs/2 - 200 Hz is designed at fs/2 - 200 Hz: same record as just there.
    FilterCoef atCap;
    FilterCoef beyond;
    // With fs = 44100 the cap is 22050 - 200 = 21850 Hz, so the first call sits exactly on it and
    // the second far beyond. Exact equality holds because both then design from the same corner.
    ASSERT_TRUE(VariQShelf::calcShelfCoef(MusicalEq::LowShelf, 21850, 6, 0.7, 0.7, kFs, &atCap));
    ASSERT_TRUE(VariQShelf::calcShelfCoef(MusicalEq::LowShelf, 90000, 6, 0.7, 0.7, kFs, &beyond));
    EXPECT_EQ(atCap.b0, beyond.b0);
    EXPECT_EQ(atCap.a2, beyond.a2);
}

}  // namespace

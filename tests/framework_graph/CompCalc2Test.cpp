/*
 * Checks a compressor's static curve, output level against input level in dB, by comparing it with
 * worked points, probing its shape at the knee edges and feeding it bad settings. A local helper
 * builds a fresh compressor for each check, so no setting carries over from one expectation to the
 * next. It passes threshold, ratio, knee and gain in that order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/graph/CompCalc2.h"

namespace {

CompCalc2 compressor(double threshold, double ratio, double knee, double gain) {
    CompCalc2 c;
    c.setThreshold(threshold);
    c.setRatio(ratio);
    c.setKnee(knee);
    c.setGain(gain);
    return c;
}

TEST(CompCalc2, GivesTheReferenceCurve) {
    struct Row {
        double knee, gain, input, output;
    };
    // Threshold -20, 4:1 (ratio 0.75).
    const Row rows[] = {
        {0, 0, -30, -30},  {0, 0, 0, -15},          {0, 0, -20, -20},
        {15, 0, -35, -35}, {15, 0, -20, -22.8125},  {15, 0, -5, -16.25},
        {15, 0, -50, -50}, {0, -1000, -30, -1030},  {15, -1000, -5, -1016.25},
    };
    // Without a knee, input 0 gives -20 + 20 * (1 - 0.75) = -15. The knee reaches 15 dB to either
    // side of the threshold, so input -20 already loses 0.75 * 15² / 60 = 2.8125 dB.
    for (const Row& r : rows) {
        EXPECT_DOUBLE_EQ(compressor(-20, 0.75, r.knee, r.gain).CalcCompressor(r.input), r.output)
            << "knee " << r.knee << " gain " << r.gain << " input " << r.input;
    }
}

TEST(CompCalc2, KneeIsContinuousInValueAndSlope) {
    const CompCalc2 c = compressor(-20, 0.75, 15, 3);
    const double h = 1e-6;
    for (double edge : {-35.0, -5.0}) {
        EXPECT_NEAR(c.CalcCompressor(edge - h), c.CalcCompressor(edge + h), 1e-5) << edge;
        // Both points of each difference lie on one side of the edge, so a kink would show as two
        // unequal slopes.
        const double below = (c.CalcCompressor(edge - h) - c.CalcCompressor(edge - 2 * h)) / h;
        const double above = (c.CalcCompressor(edge + 2 * h) - c.CalcCompressor(edge + h)) / h;
        EXPECT_NEAR(below, above, 1e-3) << edge;
    }
    EXPECT_NEAR((c.CalcCompressor(10) - c.CalcCompressor(0)) / 10, 0.25, 1e-12);
}

TEST(CompCalc2, ClampsTheRatioAndRefusesANegativeKnee) {
    EXPECT_EQ(compressor(-20, 1.5, 0, 0).ratio(), 1.0);
    EXPECT_EQ(compressor(-20, -0.2, 0, 0).ratio(), 0.0);
    EXPECT_EQ(compressor(-20, NAN, 0, 0).ratio(), 0.0);
    EXPECT_EQ(compressor(-20, 1.5, 0, 0).CalcCompressor(0), -20);  // a flat line (limiting)
    // A negative or NaN knee yields plain 0, gain included, not the hard-knee value -20 + 10 *
    // 0.25 + 5 = -12.5.
    EXPECT_EQ(compressor(-20, 0.75, -3, 5).CalcCompressor(-10), 0);
    EXPECT_EQ(compressor(-20, 0.75, NAN, 5).CalcCompressor(-10), 0);
}

}  // namespace

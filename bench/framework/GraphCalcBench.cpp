// The graph calculators at the detail graph's width (480 px): what one repaint costs.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "framework/RQCompGraphCalc.h"
#include "framework/RQEQGraphCalc.h"
#include "framework/graph/CompCalc2.h"
#include "framework/graph/EqBandSet.h"
#include "framework/graph/GraphAxisMap.h"
#include "framework/graph/PropQBell.h"
#include "framework/graph/VariQShelf.h"

namespace {

// Used as the canvas width for every graph here. The summed EQ curve passes one more, 481, to its
// frequency generator.
constexpr int kWidth = 480;

// Ten bands of every kind the channel EQ shows, all switched on.
EqBandSet tenBands() {
    EqBandSet set;
    set.setMusicalType(EqBandSet::Precise);
    // Indexed by band number in the loop below, so the array needs at least kBandCount entries. A
    // type's position also fixes its frequency: the 24 dB high-pass at index 4 gets 40 * 25 = 1000
    // Hz.
    const int types[] = {EqBandSet::LowShelf, EqBandSet::PEQ,      EqBandSet::PEQ,           EqBandSet::HighShelf,
                         EqBandSet::HPF_24dBSlope, EqBandSet::BandPass, EqBandSet::LPF_12dBSlope, EqBandSet::PEQ,
                         EqBandSet::HPF_18dBSlope, EqBandSet::PEQ};
    for (int b = 0; b < EqBandSet::kBandCount; ++b) {
        set.setBandOnOff(b, true);
        set.setBandFilterType(b, types[b]);
        // The squares spread the bands from 40 Hz (b = 0) through 160 and 360 up to 4000 Hz (b =
        // 9), all inside the 20 to 20000 range that the graph path benchmark sets.
        set.setBandFilterParam(b, EqBandSet::F, 40.0 * (b + 1) * (b + 1));
        // Odd bands boost by 6 and even bands cut by 4.5, so the sum holds gains of both signs.
        set.setBandFilterParam(b, EqBandSet::G, b % 2 ? 6.0 : -4.5);
        // Runs from 0.7 for the first band to 3.4 for the tenth.
        set.setBandFilterParam(b, EqBandSet::Q, 0.7 + 0.3 * b);
    }
    return set;
}

void BM_EqSummedCurveTenBands(benchmark::State& state) {
    const EqBandSet set = tenBands();
    for (auto _ : state) {
        // Built inside the loop on purpose of measurement: the time covers the frequency list as
        // well as the sum, while the band set is prepared once outside.
        const std::vector<double> freqs = EqBandSet::generateFrequencyList(kWidth + 1);
        benchmark::DoNotOptimize(set.generateGainList(EqBandSet::BandAll, freqs));
    }
}
BENCHMARK(BM_EqSummedCurveTenBands)->Unit(benchmark::kMicrosecond);

// What QML gets: the same sum mapped onto the canvas as a list of points.
void BM_EqGraphPathTenBands(benchmark::State& state) {
    RQEQGraphCalc calc;
    calc.setGraphXMin(20);
    calc.setGraphXMax(20000);
    calc.setGraphYMin(-20);
    calc.setGraphYMax(20);
    calc.setCanvasWidth(kWidth);
    calc.setCanvasHeight(250);
    calc.setMusicalType(RQEQGraphCalc::Precise);
    const EqBandSet set = tenBands();
    // Copies the bands from tenBands() so that both EQ benchmarks work on the same curve. The
    // casts carry plain numbers across, so BandID and FilterType must number their values as
    // EqBandSet does.
    for (int b = 0; b < EqBandSet::kBandCount; ++b) {
        const auto id = static_cast<RQEQGraphCalc::BandID>(b);
        calc.setBandOnOff(id, true);
        calc.setBandFilterType(id, static_cast<RQEQGraphCalc::FilterType>(set.band(b).filterType));
        calc.setBandFilterParam(id, RQEQGraphCalc::F, set.band(b).f);
        calc.setBandFilterParam(id, RQEQGraphCalc::G, set.band(b).g);
        calc.setBandFilterParam(id, RQEQGraphCalc::Q, set.band(b).q);
    }
    // No setter runs between iterations, so every call sees identical parameters.
    for (auto _ : state)
        benchmark::DoNotOptimize(calc.generateGraphPath(RQEQGraphCalc::BandAll));
}
BENCHMARK(BM_EqGraphPathTenBands)->Unit(benchmark::kMicrosecond);

void BM_DesignPreciseBell(benchmark::State& state) {
    MusicalEq::FilterCoef coef;
    double g = 6.0;
    for (auto _ : state) {
        // Changes the gain on every pass so the design never repeats with a constant input. The
        // first pass uses 6.5; after 12.5 the gain restarts at 1.0, giving a cycle of 24 values in
        // steps of 0.5.
        g = g > 12.0 ? 1.0 : g + 0.5;
        benchmark::DoNotOptimize(PropQBell::setCoef(MusicalEq::Precise, 1000.0, g, 1.0, 44100.0, &coef));
        // The coefficients come back through the pointer, so they are marked as used too; the
        // return value alone would not keep their stores alive.
        benchmark::DoNotOptimize(coef);
    }
}
BENCHMARK(BM_DesignPreciseBell);

void BM_DesignAggressiveHighShelf(benchmark::State& state) {
    MusicalEq::FilterCoef coef;
    double g = 6.0;
    for (auto _ : state) {
        // The same gain sweep as in BM_DesignPreciseBell, so the two design costs are taken over
        // the same gains.
        g = g > 12.0 ? 1.0 : g + 0.5;
        benchmark::DoNotOptimize(
            VariQShelf::setCoef(MusicalEq::Aggressive, MusicalEq::HighShelf, 5000.0, g, 0.0, 44100.0, &coef));
        benchmark::DoNotOptimize(coef);
    }
}
BENCHMARK(BM_DesignAggressiveHighShelf);

// Builds the compressor curve by hand from two axis maps and the curve object. BM_CompGraphPath
// uses the same ranges, canvas size, threshold, ratio and knee through RQCompGraphCalc, so a
// change to these numbers belongs in both.
void BM_CompressorCurve(benchmark::State& state) {
    GraphAxisMap x;
    x.updateMapType(GraphAxisMap::Linear, false);
    x.updateAxisRange(-80, 20);
    x.updateCanvasLen(kWidth);
    GraphAxisMap y;
    y.updateMapType(GraphAxisMap::Linear, true);
    y.updateAxisRange(-80, 20);
    y.updateCanvasLen(250);
    CompCalc2 curve;
    curve.setThreshold(-20);
    curve.setRatio(0.75);
    curve.setKnee(15);
    // Kept outside the loop because clear() leaves the capacity in place; once the vector has
    // grown in the first pass, later passes measure the mapping and not reallocation.
    std::vector<std::array<double, 2>> points;
    for (auto _ : state) {
        points.clear();
        for (double input : x.sliceAxisRangeInCanvas(1.0))
            points.push_back({x.map(input), y.map(curve.CalcCompressor(input))});
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_CompressorCurve)->Unit(benchmark::kMicrosecond);

void BM_CompGraphPath(benchmark::State& state) {
    RQCompGraphCalc calc;
    calc.setGraphXMin(-80);
    calc.setGraphXMax(20);
    calc.setGraphYMin(-80);
    calc.setGraphYMax(20);
    calc.setCanvasWidth(kWidth);
    calc.setCanvasHeight(250);
    calc.setCompParam(RQCompGraphCalc::Threshold, -20);
    calc.setCompParam(RQCompGraphCalc::Ratio, 0.75);
    calc.setCompParam(RQCompGraphCalc::Knee, 15);
    for (auto _ : state)
        benchmark::DoNotOptimize(calc.generateGraphPath());
}
BENCHMARK(BM_CompGraphPath)->Unit(benchmark::kMicrosecond);

}  // namespace

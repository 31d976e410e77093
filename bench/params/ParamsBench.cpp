// Look-ups and text conversions of the parameter expressions.
#include "mixer/params/TK46Expressions.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Cycles through 64 values from 16 up to about 19653, so the look-up is not timed for one lucky
// position.
void BM_NearestIndexFrequencyTable(benchmark::State& state)
{
    // Filled before the loop so that constructing the variants is not part of the measured time.
    std::vector<RVariant> values;
    for (int i = 0; i < 64; ++i)
        values.emplace_back(16.0f + static_cast<float>(i) * 311.7f);
    std::size_t i = 0;
    // The mask wraps the index to 0 after 63; it works because the count, 64, is a power of two.
    for (auto _ : state)
        benchmark::DoNotOptimize(TK46::FREQ_EXPRESSION.nearestIndex(values[i++ & 63]));
}
BENCHMARK(BM_NearestIndexFrequencyTable);

// Same scheme with integers, from 0 to 63 * 781 = 49203.
void BM_NearestIndexOutputDelayRange(benchmark::State& state)
{
    std::vector<RVariant> values;
    for (int i = 0; i < 64; ++i)
        values.emplace_back(i * 781);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TK46::OUTPUT_DLY_TIME_EXPRESSION.nearestIndex(values[i++ & 63]));
}
BENCHMARK(BM_NearestIndexOutputDelayRange);

void BM_NearestIndexChoiceList(benchmark::State& state)
{
    const RVariant last("B", 1024u);  // the last of twelve entries
    for (auto _ : state)
        benchmark::DoNotOptimize(TK46::VT_ROOT_KEY_EXPRESSION.nearestIndex(last));
}
BENCHMARK(BM_NearestIndexChoiceList);

void BM_ToTextFaderLevel(benchmark::State& state)
{
    const RVariant v(-12.5f);
    for (auto _ : state)
        benchmark::DoNotOptimize(TK46::FADER_LEVEL_EXPRESSION.toText(v));
}
BENCHMARK(BM_ToTextFaderLevel);

// The value matches the text that BM_FromTextFrequency parses, so the two directions can be
// compared.
void BM_ToTextFrequency(benchmark::State& state)
{
    const RVariant v(1060.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize(TK46::FREQ_EXPRESSION.toText(v));
}
BENCHMARK(BM_ToTextFrequency);

// fromText builds its unit pattern anew on every call.
void BM_FromTextFaderLevel(benchmark::State& state)
{
    // Carries a sign, a fraction and a unit for the parser to deal with; it is the value of
    // BM_ToTextFaderLevel written out.
    const std::string text = "-12.50dB";
    for (auto _ : state)
        benchmark::DoNotOptimize(TK46::FADER_LEVEL_EXPRESSION.fromText(text));
}
BENCHMARK(BM_FromTextFaderLevel);

void BM_FromTextFrequency(benchmark::State& state)
{
    // The k prefix makes the parser scale as well: 1.06 kHz stands for 1060.
    const std::string text = "1.06kHz";
    for (auto _ : state)
        benchmark::DoNotOptimize(TK46::FREQ_EXPRESSION.fromText(text));
}
BENCHMARK(BM_FromTextFrequency);

void BM_FromTextMinusInfinity(benchmark::State& state)
{
    // The three bytes are the UTF-8 form of the infinity sign, so this input has no digits to
    // parse.
    const std::string text = "-\xE2\x88\x9E";
    for (auto _ : state)
        benchmark::DoNotOptimize(TK46::FADER_LEVEL_EXPRESSION.fromText(text));
}
BENCHMARK(BM_FromTextMinusInfinity);

void BM_FromTextChoice(benchmark::State& state)
{
    // A name from a choice list rather than a number with a unit.
    const std::string text = "Delay->Reverb";
    for (auto _ : state)
        benchmark::DoNotOptimize(TK46::REV_DLY_TYPE_EXPRESSION.fromText(text));
}
BENCHMARK(BM_FromTextChoice);

}  // namespace

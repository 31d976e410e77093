/*
 * Compares the cost of setting, copying and comparing a variant for each kind of value it holds.
 * The benchmark argument is the kind itself: make() turns it into a value and setLabel() into a
 * readable name, so the registered range, the switches and the name table have to agree.
 */
#include "platform/RVariant.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The initializer sets the first eight bytes; the other 56 are zero.
const unsigned char kData[64] = {1, 2, 3, 4, 5, 6, 7, 8};
const std::string kText(40, 't');

// One value of each kind; the kind is the benchmark argument.
RVariant make(int kind)
{
    switch (kind) {
    case RVariant::SINT:
        return RVariant(-12345);
    case RVariant::UINT:
        return RVariant(12345u);
    case RVariant::STRING:
        return RVariant(kText.c_str(), 1024);
    case RVariant::FLOAT:
        return RVariant(-12.5f);
    case RVariant::BINARY:
        return RVariant(kData, sizeof kData);
    // Outside the registered kinds; yields a default variant.
    default:
        return RVariant();
    }
}

void setLabel(benchmark::State& state)
{
    // Indexed directly by kind, so the order must follow the numbering from SINT to BINARY,
    // starting at 0. A new kind needs a name here before the range is extended.
    static const char* names[] = {"SINT", "UINT", "STRING(40)", "FLOAT", "BINARY(64)"};
    state.SetLabel(names[state.range(0)]);
}

void BM_RVariantSet(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    // One variant is reused for all passes, so after the first pass each set replaces a value of
    // the same kind rather than filling a fresh variant.
    RVariant v;
    for (auto _ : state) {
        // The switch sits inside the timed loop and adds the same small selection cost to every
        // pass.
        switch (kind) {
        case RVariant::SINT:
            v.setInt32(-12345);
            break;
        case RVariant::UINT:
            v.setUInt32(12345u);
            break;
        case RVariant::STRING:
            v.setString(kText.c_str(), 1024);
            break;
        case RVariant::FLOAT:
            v.setFloat(-12.5f);
            break;
        case RVariant::BINARY:
            v.setBinary(kData, sizeof kData);
            break;
        }
        benchmark::DoNotOptimize(v);
    }
    setLabel(state);
}

void BM_RVariantCopy(benchmark::State& state)
{
    const RVariant source = make(static_cast<int>(state.range(0)));
    RVariant target;
    for (auto _ : state) {
        target = source;
        benchmark::DoNotOptimize(target);
    }
    setLabel(state);
}

void BM_RVariantCompare(benchmark::State& state)
{
    // Two values built separately but equal, so the comparison finds no early difference to stop
    // at.
    const RVariant a = make(static_cast<int>(state.range(0)));
    const RVariant b = make(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bool equal = a == b;
        benchmark::DoNotOptimize(equal);
    }
    setLabel(state);
}

// DenseRange includes both ends and steps by one, giving one run per kind.
BENCHMARK(BM_RVariantSet)->DenseRange(RVariant::SINT, RVariant::BINARY);
BENCHMARK(BM_RVariantCopy)->DenseRange(RVariant::SINT, RVariant::BINARY);
BENCHMARK(BM_RVariantCompare)->DenseRange(RVariant::SINT, RVariant::BINARY);

} // namespace

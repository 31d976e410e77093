/*
 * Times how long a list of observers takes to pass one call to all its members, for three lock
 * types and for 1 or 418 observers. Each sink adds what it receives to a sum, which gives the
 * calls an effect.
 */
#include "platform/Observers.h"

#include <benchmark/benchmark.h>

#include <mutex>
#include <vector>

namespace {

struct IValueObserver {
    virtual ~IValueObserver() = default;
    virtual void onChanged(unsigned key, int value) = 0;
};

struct Sink : IValueObserver {
    // Unsigned arithmetic, so the sum may wrap over a long run without undefined behaviour.
    void onChanged(unsigned key, int value) override { sum += key + static_cast<unsigned>(value); }
    unsigned sum = 0;
};

// 418 is the number of parameter accessors that may watch one database.
template <typename Lock>
void BM_ObserversEach(benchmark::State& state)
{
    // Sized in full before registration: the list is given the sinks' addresses, and a later
    // growth of the vector would move them.
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    Observers<IValueObserver, Lock> list;
    for (auto& s : sinks) {
        list.add(&s);
    }
    int value = 0;
    for (auto _ : state) {
        list.each(&IValueObserver::onChanged, 7u, ++value);
    }
    benchmark::DoNotOptimize(sinks.front().sum);
    // Counts single notifications, so the rates for 1 and 418 observers compare directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_TEMPLATE(BM_ObserversEach, ObserversNoLock)->Arg(1)->Arg(418);
BENCHMARK_TEMPLATE(BM_ObserversEach, std::mutex)->Arg(1)->Arg(418);
BENCHMARK_TEMPLATE(BM_ObserversEach, std::recursive_mutex)->Arg(1)->Arg(418);

} // namespace

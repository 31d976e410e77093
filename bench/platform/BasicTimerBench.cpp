/*
 * Measures timer lateness by stamping 1000 callbacks per iteration with the steady clock and
 * subtracting each call's due time. The callback writes the stamps and publishes a count; the
 * benchmark thread sleeps until the count is full and only then reads them. Samples from all
 * iterations go into one list, which is sorted once for the reported figures.
 */
#include "platform/BasicTimer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How late a 1 ms periodic callback runs against its grid of due times. Reported as the
// median and the 99th percentile in microseconds over 1000 periods.
void BM_BasicTimerLateness(benchmark::State& state)
{
    constexpr int kRuns = 1000;
    constexpr auto kPeriod = std::chrono::milliseconds(1);
    std::vector<double> lateUs;
    lateUs.reserve(kRuns * 4);
    for (auto _ : state) {
        std::vector<Clock::time_point> called(kRuns);
        std::atomic<int> count{0};
        std::mutex m;
        std::condition_variable done;
        // The 5 ms lead leaves time to build the timer before its first due time.
        const auto first = Clock::now() + std::chrono::milliseconds(5);
        {
            // The inner scope destroys the timer before the stamps are evaluated and before the
            // objects its callback captures by reference go away.
            Pexa::BasicTimer<> timer;
            timer.schedule(
                first,
                [&](uint64_t) {
                    const int i = count.load(std::memory_order_relaxed);
                    // Calls beyond the last slot are ignored, as the timer may keep firing until
                    // it is destroyed.
                    if (i < kRuns) {
                        called[i] = Clock::now();
                        // Stored after the stamp with release order; the acquire load in the wait
                        // then makes all stamps visible to the reader.
                        count.store(i + 1, std::memory_order_release);
                        if (i + 1 == kRuns) {
                            // Without the lock the notification could fall between the waiter's
                            // check and its sleep, and be lost.
                            std::lock_guard<std::mutex> lock(m);
                            done.notify_all();
                        }
                    }
                },
                kPeriod);
            std::unique_lock<std::mutex> lock(m);
            done.wait(lock, [&] { return count.load(std::memory_order_acquire) == kRuns; });
        }
        for (int i = 0; i < kRuns; ++i) {
            // Due times count from the first one, so a delay that accumulates shows up: call 10 is
            // measured against first + 10 ms.
            const auto due = first + i * kPeriod;
            lateUs.push_back(std::chrono::duration<double, std::micro>(called[i] - due).count());
        }
    }
    std::sort(lateUs.begin(), lateUs.end());
    state.counters["median_us"] = lateUs[lateUs.size() / 2];
    // With three iterations there are 3000 samples, so this reads index 2970.
    state.counters["p99_us"] = lateUs[lateUs.size() * 99 / 100];
    state.counters["max_us"] = lateUs.back();
}

BENCHMARK(BM_BasicTimerLateness)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

/*
 * Exercises BasicTimer's slot ids, run order, repetition, shutdown and scheduling from callbacks
 * and other threads. Callbacks run on the timer's worker thread, so the tests record into atomics
 * or mutex-guarded vectors and poll with eventually() before they check. Real-time tests use the
 * steady clock, while the lateness test swaps in ManualClock to control exactly what the worker
 * sees as now.
 */
#include "platform/BasicTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Timer = Pexa::BasicTimer<>;
using Clock = std::chrono::steady_clock;

namespace {

// Polls until pred holds or five seconds pass; sanitizer builds can be slow.
template <typename Pred>
bool eventually(Pred pred)
{
    const auto deadline = Clock::now() + 5s;
    // The condition is tested before the deadline, so one that already holds succeeds without
    // sleeping.
    while (!pred()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The worker frees a slot right after its callback returns; give it that moment.
void letWorkerSettle() { std::this_thread::sleep_for(30ms); }

TEST(BasicTimerTest, SlotIdsAreReusedLastFreedFirst)
{
    {
        Timer timer;
        std::atomic<bool> served{false};
        // Due a little later, so that both are queued before either is served.
        EXPECT_EQ(timer.schedule(Clock::now() + 50ms, [&](uint64_t) { served = true; }), 0u);
        EXPECT_EQ(timer.schedule(Clock::now() + 1h, [](uint64_t) {}), 1u);
        ASSERT_TRUE(eventually([&] { return served.load(); }));
        letWorkerSettle();
        // The first entry has run and given back slot 0 while slot 1 is still queued, so the new
        // entry gets 0.
        EXPECT_EQ(timer.schedule(Clock::now() + 1h, [](uint64_t) {}), 0u);
    }
    {
        Timer timer;
        std::atomic<int> served{0};
        const auto due = Clock::now() + 50ms;
        EXPECT_EQ(timer.schedule(due, [&](uint64_t) { ++served; }), 0u);
        EXPECT_EQ(timer.schedule(due, [&](uint64_t) { ++served; }), 1u);
        ASSERT_TRUE(eventually([&] { return served.load() == 2; }));
        letWorkerSettle();
        // The entries ran in the order 0, 1, so slot 1 was freed last and is handed out first,
        // followed by 0.
        EXPECT_EQ(timer.schedule(Clock::now() + 1h, [](uint64_t) {}), 1u);
        EXPECT_EQ(timer.schedule(Clock::now() + 1h, [](uint64_t) {}), 0u);
    }
}

TEST(BasicTimerTest, RunsByDueTimeThenByOrderOfScheduling)
{
    Timer timer;
    std::mutex m;
    std::vector<int> order;
    std::vector<uint64_t> ids;
    const auto base = Clock::now() + 50ms;
    // The tag is captured by value because the parameter is gone once record returns; the shared
    // vectors and the mutex are captured by reference.
    auto record = [&](int tag) {
        return [&, tag](uint64_t id) {
            std::lock_guard<std::mutex> lock(m);
            order.push_back(tag);
            ids.push_back(id);
        };
    };
    // The entries due later are scheduled first, so plain insertion order would fail the test.
    // They also take slot ids 0 to 9, which leaves 10 to 19 for the earlier-due group.
    for (int i = 0; i < 10; ++i) {
        timer.schedule(base + 10ms, record(100 + i));
    }
    for (int i = 0; i < 10; ++i) {
        timer.schedule(base, record(i));
    }
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> lock(m);
        return order.size() == 20;
    }));
    std::vector<int> expected;
    for (int i = 0; i < 10; ++i) expected.push_back(i);
    for (int i = 0; i < 10; ++i) expected.push_back(100 + i);
    // Reading without the lock is fine here: all 20 callbacks have run, none repeats, and the last
    // poll took the same mutex after their writes.
    EXPECT_EQ(order, expected);
    EXPECT_EQ(ids[0], 10u); // each callback gets its own slot id
    EXPECT_EQ(ids[10], 0u);
}

TEST(BasicTimerTest, PeriodBelowOneTickIsOneShot)
{
    Timer timer;
    std::atomic<int> zero{0}, negative{0}, periodic{0};
    timer.schedule(Clock::now(), [&](uint64_t) { ++zero; }, 0ns);
    timer.schedule(Clock::now(), [&](uint64_t) { ++negative; }, -5ms);
    timer.schedule(Clock::now(), [&](uint64_t) { ++periodic; }, 5ms);
    // Five runs at a 5 ms period leave the other two entries ample time to repeat if they were
    // going to.
    ASSERT_TRUE(eventually([&] { return periodic.load() >= 5; }));
    EXPECT_EQ(zero.load(), 1);
    EXPECT_EQ(negative.load(), 1);
}

// A clock the test moves by hand, so that lateness is exact.
struct ManualClock {
    using rep = int64_t;
    using period = std::nano;
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ManualClock>;
    static constexpr bool is_steady = true;
    // The worker reads the time while the test thread or a callback sets it, hence the atomic.
    static time_point now() { return time_point(duration(ticks.load())); }
    static void set(duration d) { ticks.store(d.count()); }
    // Shared by every timer built on this clock, so a test has to set a starting time before it
    // creates one.
    static std::atomic<int64_t> ticks;
};
std::atomic<int64_t> ManualClock::ticks{0};

TEST(BasicTimerTest, LatePeriodicEntryCatchesUpThenKeepsItsGrid)
{
    ManualClock::set(0ms);
    Pexa::BasicTimer<ManualClock> timer;
    std::mutex m;
    std::vector<std::chrono::milliseconds> runs;
    auto count = [&] {
        std::lock_guard<std::mutex> lock(m);
        return runs.size();
    };
    // A callback that blocks the worker for 70 ms of clock time, then a 20 ms periodic entry.
    timer.schedule(ManualClock::time_point{}, [](uint64_t) { ManualClock::set(70ms); });
    // The blocking callback was scheduled first for the same due time, so this entry, due at 0,
    // starts only once the clock reads 70. Its next due time is the previous due time plus 20, not
    // the time of the run plus 20, which is why 20, 40 and 60 are already overdue.
    timer.schedule(
        ManualClock::time_point{},
        [&](uint64_t) {
            std::lock_guard<std::mutex> lock(m);
            runs.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(ManualClock::now().time_since_epoch()));
        },
        20ms);

    ASSERT_TRUE(eventually([&] { return count() == 4; })); // due 0, then 20, 40, 60 at once
    // This is a real-time wait: the worker gets 40 ms in which a run that came too early would
    // show.
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(count(), 4u); // 80 is not due yet
    ManualClock::set(80ms);
    ASSERT_TRUE(eventually([&] { return count() == 5; }));
    // One millisecond short of the next grid point at 100, so no run may happen yet.
    ManualClock::set(99ms);
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(count(), 5u);
    ManualClock::set(100ms);
    ASSERT_TRUE(eventually([&] { return count() == 6; }));

    std::lock_guard<std::mutex> lock(m);
    // The clock stays at 100 and the next run is due at 120, so no callback touches runs or the
    // mutex while they are destroyed ahead of the timer.
    EXPECT_EQ(runs, (std::vector<std::chrono::milliseconds>{70ms, 70ms, 70ms, 70ms, 80ms, 100ms}));
}

TEST(BasicTimerTest, DestructorDropsQueuedEntriesAndWaitsForTheRunningOne)
{
    // Declared before the timer so that they outlive it, since callbacks may still write to them
    // until its destructor returns.
    std::atomic<bool> started{false}, finished{false}, queuedRan{false};
    auto timer = std::make_unique<Timer>();
    timer->schedule(Clock::now(), [&](uint64_t) {
        started = true;
        std::this_thread::sleep_for(200ms);
        finished = true;
    });
    // Already due, but it has to wait behind the sleeping callback because a single worker runs
    // them one after another.
    timer->schedule(Clock::now(), [&](uint64_t) { queuedRan = true; });
    timer->schedule(Clock::now() + 1h, [&](uint64_t) { queuedRan = true; }, 1s);
    // Without this wait the reset could come before the first callback starts and drop it along
    // with the queued ones.
    ASSERT_TRUE(eventually([&] { return started.load(); }));
    timer.reset();
    // True only if the destructor waited out the 200 ms sleep.
    EXPECT_TRUE(finished.load());
    EXPECT_FALSE(queuedRan.load());
}

TEST(BasicTimerTest, CallbackMayScheduleOnItsOwnTimer)
{
    Timer timer;
    std::atomic<int> chained{0};
    // A named std::function lets the callback schedule itself again, which a plain lambda cannot
    // do by name.
    std::function<void(uint64_t)> step = [&](uint64_t) {
        // Runs one to four each schedule a successor and the fifth does not, so the chain ends at
        // 5. If the worker held a lock across the callback that schedule also needs, the chain
        // would hang here.
        if (++chained < 5) {
            timer.schedule(Clock::now(), step);
        }
    };
    timer.schedule(Clock::now(), step);
    ASSERT_TRUE(eventually([&] { return chained.load() == 5; }));

    // Other threads may schedule while callbacks run.
    std::atomic<int> fromThreads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                timer.schedule(Clock::now(), [&](uint64_t) { ++fromThreads; });
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    // Four threads times 50 entries make 200; a lost entry would leave the count short and let the
    // poll time out.
    ASSERT_TRUE(eventually([&] { return fromThreads.load() == 200; }));
}

} // namespace

#include "platform/HeapManager.h"
#include "platform/RVariant.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(HeapRegistryRaceTest, FirstLookupsFromManyThreadsSeeOneRegistry)
{
    // Each test runs in a process of its own, so these are the registry's first calls.
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<RLIB::IHeapManager*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) {
            }
            seen[t] = RLIB::GetHeapManager(0);
            // Values allocate and release through the registry from every thread.
            for (int i = 0; i < 200; ++i) {
                RVariant v("text", 1024);
                RVariant copy(v);
                EXPECT_TRUE(copy == v);
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    for (auto* m : seen) {
        EXPECT_EQ(m, &RLIB::GetGlobalHeapManager());
    }
}

} // namespace

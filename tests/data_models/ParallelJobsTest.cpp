#include "data/models/ParallelJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

using DataModels::ParallelJobs;

// What a job wrote is there for the owner as soon as waitFor returns, while later jobs may
// still run; every job runs exactly once.
TEST(ParallelJobs, EachResultIsReadyWhenWaitedFor)
{
    constexpr int kCount = 64;
    std::vector<long> results(kCount, -1);
    std::vector<std::atomic<int>> runs(kCount);
    {
        ParallelJobs jobs(kCount, [&](int i) {
            runs[size_t(i)].fetch_add(1);
            long sum = 0;
            for (int k = 0; k <= 1000 * (i % 5); ++k) {
                sum += k;
            }
            results[size_t(i)] = sum + i;
        });
        for (int i = 0; i < kCount; ++i) {
            ASSERT_TRUE(jobs.waitFor(i));
            const long n = 1000 * (i % 5);
            EXPECT_EQ(results[size_t(i)], n * (n + 1) / 2 + i);
        }
        EXPECT_FALSE(jobs.waitFor(-1));
        EXPECT_FALSE(jobs.waitFor(kCount));
    }
    for (const std::atomic<int>& n : runs) {
        EXPECT_EQ(n.load(), 1);
    }
}

// A job that throws is reported; the jobs still waited for either ran or are reported as not
// run, and the end of the set does not hang on the ones that never started.
TEST(ParallelJobs, AThrowingJobIsReportedAndStopsTheRest)
{
    constexpr int kCount = 200;
    std::vector<std::atomic<bool>> ran(kCount);
    {
        ParallelJobs jobs(kCount, [&](int i) {
            if (i == 3) {
                throw std::runtime_error("unreadable");
            }
            ran[size_t(i)].store(true);
        });
        EXPECT_FALSE(jobs.waitFor(3));
        // Whatever was started before the failure still ends and says so.
        for (int i = 0; i < kCount; ++i) {
            if (i != 3) {
                const bool done = jobs.waitFor(i);
                EXPECT_EQ(done, ran[size_t(i)].load()) << i;
            }
        }
    }
    EXPECT_FALSE(DataModels::forEachInParallel(kCount, [](int i) {
        if (i == 7) {
            throw std::runtime_error("unreadable");
        }
    }));
    EXPECT_TRUE(DataModels::forEachInParallel(0, [](int) {}));
}

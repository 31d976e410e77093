#include "data/models/ParallelJobs.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace DataModels {

bool forEachInParallel(int count, const std::function<void(int)>& job)
{
    if (count <= 0) {
        return true;
    }
    std::atomic<int> next{0};
    std::atomic<bool> threw{false};
    auto work = [&]() {
        for (int i = next.fetch_add(1); i < count && !threw.load(); i = next.fetch_add(1)) {
            try {
                job(i);
            } catch (...) {
                threw.store(true);
            }
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int helpers = std::min(count, int(cores)) - 1;
    std::vector<std::thread> threads;
    try {
        threads.reserve(size_t(helpers));
        for (int t = 0; t < helpers; ++t) {
            threads.emplace_back(work);
        }
    } catch (const std::exception&) {
        // Fewer threads than hoped (or none): the ones started and this one share the jobs.
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
    return !threw.load();
}

}  // namespace DataModels

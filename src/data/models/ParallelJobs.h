#pragma once
// Heavy work made of independent pieces (deflating or extracting the files of a pack) spread
// over a few threads, so the user does not wait for one core to do it all.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "data/FileFailure.h"

namespace DataModels {

// Runs job(i) once for every i in [0, count), started at construction (each on its own
// thread, up to a cap) and taken in index order, so the owner can use the first results
// (write them, say) while the later jobs still run. job must be safe to run side by side for different i and
// must not touch objects tied to the owner's thread. When no thread can be started, waitFor
// runs the jobs on the owner's thread. After a job throws, the jobs not yet started do not run.
class ParallelJobs {
public:
    ParallelJobs(int count, std::function<void(int)> job);
    // The jobs not yet started do not run; waits for the running ones to end.
    ~ParallelJobs();
    ParallelJobs(const ParallelJobs&) = delete;
    ParallelJobs& operator=(const ParallelJobs&) = delete;

    // Waits until job(i) has ended (the jobs are finite work of ours; no time-out could suit
    // every file size). False when it threw, when it never ran, or for an i out of range.
    [[nodiscard]] bool waitFor(int i);

private:
    enum class State : uint8_t { Pending, Done, Failed };
    void work();
    // Claims the next job not started and runs it; false when there is none to run.
    bool runNext();

    const int m_count;
    const std::function<void(int)> m_job;
    // A file failure a job meets counts as one of the operation that started the jobs.
    const FILECACHE::FileFailureNote::Sink m_failureSink = FILECACHE::FileFailureNote::currentSink();
    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::vector<State> m_state;  // guarded by m_mutex
    int m_next = 0;              // guarded by m_mutex: the next job to start
    bool m_stopped = false;      // guarded by m_mutex
    std::vector<std::thread> m_threads;
};

// Calls job(i) once for every i in [0, count) as ParallelJobs does and returns when every
// call has ended. False when a call threw; the calls not yet started then do not run.
[[nodiscard]] bool forEachInParallel(int count, const std::function<void(int)>& job);

}  // namespace DataModels

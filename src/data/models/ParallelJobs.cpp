#include "data/models/ParallelJobs.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace DataModels {
namespace {

constexpr unsigned kMaxThreads = 16;

}  // namespace

ParallelJobs::ParallelJobs(int count, std::function<void(int)> job)
    : m_count(std::max(count, 0)), m_job(std::move(job)), m_state(size_t(m_count), State::Pending)
{
    // Every job gets its own thread, up to a cap. The jobs are pieces that cannot be split
    // further (one file each): started together they share the cores evenly and end
    // together, where one thread per core would leave cores idle in a last round (nine files
    // on two cores take five rounds, the last on one core).
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int threads = std::min(m_count, int(std::max(cores, kMaxThreads)));
    try {
        m_threads.reserve(size_t(threads));
        for (int t = 0; t < threads; ++t) {
            m_threads.emplace_back([this] { work(); });
        }
    } catch (const std::exception&) {
        // Fewer threads than hoped: the ones started share the jobs; with none, waitFor runs them.
    }
}

ParallelJobs::~ParallelJobs()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
    }
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void ParallelJobs::work()
{
    const FILECACHE::FileFailureNote::Forward forward(m_failureSink);
    while (runNext()) {
    }
}

bool ParallelJobs::runNext()
{
    int i = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopped || m_next >= m_count) {
            return false;
        }
        i = m_next++;
    }
    bool ok = true;
    try {
        m_job(i);
    } catch (...) {
        ok = false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state[size_t(i)] = ok ? State::Done : State::Failed;
        if (!ok) {
            m_stopped = true;
        }
    }
    m_ended.notify_all();
    return true;
}

bool ParallelJobs::waitFor(int i)
{
    if (i < 0 || i >= m_count) {
        return false;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_state[size_t(i)] != State::Pending) {
            return m_state[size_t(i)] == State::Done;
        }
        if (m_stopped && i >= m_next) {
            return false;  // stopped before it started
        }
        if (m_threads.empty()) {
            lock.unlock();
            (void)runNext();
            lock.lock();
        } else {
            m_ended.wait(lock);
        }
    }
}

bool forEachInParallel(int count, const std::function<void(int)>& job)
{
    ParallelJobs jobs(count, job);
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        ok = jobs.waitFor(i);
    }
    return ok;
}

}  // namespace DataModels

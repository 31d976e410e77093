/*
 * Runs a simulated mixer from two sides: host bytes go in on the caller's thread, while a timer
 * thread polls the simulator and sleeps until something is due. What the simulator sends goes
 * through the sink, set on attach, straight to the link. m_lock guards the flags, the thread
 * handle and the callback, and is not held during calls into the simulator.
 */
#include "sim/tk46/SimUsbModel.h"

#include <algorithm>
#include <chrono>

namespace TK46Sim {

SimUsbModel::SimUsbModel(SimTK46& sim) : m_sim(sim) {}

SimUsbModel::~SimUsbModel()
{
    stopTimer();
}

bool SimUsbModel::attached() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_attached;
}

void SimUsbModel::onAttached(UsbSimDeviceLink* link)
{
    // A replug finds the mixer powered up afresh on the line, with its parameters kept.
    stopTimer();
    m_sim.resetLine();
    m_sim.setSink([link](const uint8_t* bytes, size_t length) {
        link->deliver(bytes, static_cast<uint32_t>(length));
    });
    std::lock_guard<std::mutex> lock(m_lock);
    m_attached = true;
    m_stop = false;
    m_timer = std::thread([this] { run(); });
}

void SimUsbModel::onHostBytes(const uint8_t* bytes, uint32_t length)
{
    m_sim.onHostBytes(bytes, length);
    m_wake.notify_all(); // meters may have been switched on
    std::function<void()> after;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Copied and then called without the lock, because the callback may detach, which takes
        // m_lock again.
        after = m_afterHostBytes;
    }
    if (after) after();
}

void SimUsbModel::setAfterHostBytes(std::function<void()> f)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_afterHostBytes = std::move(f);
}

void SimUsbModel::onDetached()
{
    stopTimer();
    // After this no byte reaches the link: a delivery in progress finishes first.
    m_sim.setSink(nullptr);
    m_sim.resetLine();
    std::lock_guard<std::mutex> lock(m_lock);
    m_attached = false;
}

void SimUsbModel::stopTimer()
{
    std::thread timer;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
        timer.swap(m_timer);
    }
    m_wake.notify_all();
    // Joined without the lock, since run() needs it to see m_stop and leave.
    if (timer.joinable()) timer.join();
}

void SimUsbModel::run()
{
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stop) {
        lock.unlock();
        m_sim.poll();
        const uint32_t wait = std::max<uint32_t>(m_sim.msUntilDue(), 1);
        lock.lock();
        // A stop during the poll has already sent its wake-up; waiting now would sleep through it.
        if (m_stop) break;
        m_wake.wait_for(lock, std::chrono::milliseconds(wait));
    }
}

} // namespace TK46Sim

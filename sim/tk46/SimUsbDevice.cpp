/*
 * Puts a simulated mixer on the bus through the driver's attach and detach calls, and turns events
 * inside the simulator into departures from it. The frame filters and the restart hook run under
 * the simulator's lock, so they only set flags; the callback that follows the host's bytes reads
 * these and unplugs. For a restart it also wakes a thread, which waits out the delay, sets the new
 * mode and plugs in again.
 */
#include "sim/tk46/SimUsbDevice.h"

#include <chrono>
#include <memory>

namespace TK46Sim {

SimUsbDevice::SimUsbDevice(UsbSimApi& api, std::string deviceId, SimConfig config)
    : m_api(api), m_id(std::move(deviceId)), m_sim(nullptr, std::move(config)), m_model(m_sim)
{
    m_model.setAfterHostBytes([this] {
        // The exchange clears the flag as it reads it, so one request gives one pull.
        if (m_unplugDue.exchange(false)) {
            unplug();
            ++m_pulls;
        }
        bool restart = false;
        {
            std::lock_guard<std::mutex> lock(m_restartLock);
            restart = m_restartDue;
            m_restartDue = false;
        }
        if (restart) {
            // Unplug before waking the thread: plug() returns early while a handle is set, so the
            // mixer would not be attached again.
            unplug();
            std::lock_guard<std::mutex> lock(m_restartLock);
            m_restartPending = true;
            m_restartWake.notify_all();
        }
    });
    // Called under the simulator's lock: only note it; the bus is left once the host's
    // bytes have been handled, and the way back runs on a thread of its own.
    m_sim.setRestartHook([this](SimMode mode) {
        std::lock_guard<std::mutex> lock(m_restartLock);
        m_restartDue = true;
        m_restartMode = mode;
    });
    m_restartThread = std::thread([this] {
        std::unique_lock<std::mutex> lock(m_restartLock);
        for (;;) {
            m_restartWake.wait(lock, [this] { return m_stopping || m_restartPending; });
            if (m_stopping) return;
            m_restartPending = false;
            const uint32_t delay = m_restartDelayMs;
            if (delay == kNever) continue;
            // Gives the predicate's value: true only when stopping, false once the delay has run
            // out.
            if (m_restartWake.wait_for(lock, std::chrono::milliseconds(delay), [this] { return m_stopping; })) return;
            const SimMode mode = m_restartMode;
            const std::string next = m_nextId;
            // The restart hook takes this lock under the simulator's lock; holding it while
            // calling into the simulator could deadlock.
            lock.unlock();
            m_sim.setMode(mode);
            if (!next.empty()) {
                std::lock_guard<std::mutex> id(m_idLock);
                m_id = next;
            }
            ++m_restarts;
            plug();
            lock.lock();
        }
    });
}

SimUsbDevice::~SimUsbDevice()
{
    unplug(); // no host bytes, and so no restart, from here on
    {
        std::lock_guard<std::mutex> lock(m_restartLock);
        m_stopping = true;
    }
    m_restartWake.notify_all();
    m_restartThread.join();
    // The thread may have plugged in again between the first unplug and the join.
    unplug();
}

std::string SimUsbDevice::deviceId() const
{
    std::lock_guard<std::mutex> lock(m_idLock);
    return m_id;
}

void SimUsbDevice::setRestartPresence(uint32_t delayMs, std::string nextId)
{
    std::lock_guard<std::mutex> lock(m_restartLock);
    m_restartDelayMs = delayMs;
    m_nextId = std::move(nextId);
}

bool SimUsbDevice::plug()
{
    if (plugged()) return true;
    UsbSimDeviceDesc desc{};
    desc.vendorId = TK46_USB_VENDOR_ID;
    desc.productId = TK46_USB_PRODUCT_ID;
    desc.value = 0x0100;
    desc.str1 = "Ruvaka";
    desc.str2 = "TK46";
    // Keeps the string alive while attach reads the pointer into it.
    const std::string id = deviceId();
    desc.str3 = id.c_str();
    desc.model = &m_model;
    m_handle = m_api.attach ? m_api.attach(&desc) : 0;
    return plugged();
}

void SimUsbDevice::adopt(uint32_t handle)
{
    uint32_t none = 0;
    // Stores the handle only if none is held yet.
    m_handle.compare_exchange_strong(none, handle);
}

void SimUsbDevice::unplug()
{
    // Of several concurrent callers, just one gets the handle and detaches it.
    const uint32_t handle = m_handle.exchange(0);
    if (handle != 0 && m_api.detach) m_api.detach(handle);
}

void SimUsbDevice::unplugOn(SimHostFrame::Kind kind, uint32_t nth)
{
    // Shared, because copies of the std::function must go on with one count.
    auto seen = std::make_shared<uint32_t>(0);
    m_sim.setFrameFilter([this, kind, nth, seen](const SimHostFrame& f) {
        // With nth = 2 the first matching frame passes and the second is dropped, as is any later
        // frame until the flag is cleared.
        if (m_unplugDue || (f.kind == kind && ++*seen == nth)) {
            m_unplugDue = true;
            return false;
        }
        return true;
    });
}

void SimUsbDevice::unplugDuringReply(SimReply kind, uint32_t bytes, uint32_t nth)
{
    auto seen = std::make_shared<uint32_t>(0);
    m_sim.setReplyFilter([this, kind, bytes, nth, seen](SimReply k, const Bytes& frame) -> size_t {
        if (m_unplugDue) return 0;
        if (k != kind || ++*seen != nth) return frame.size();
        // The unplug follows once the host frame that asked has been handled.
        m_unplugDue = true;
        return bytes;
    });
}

} // namespace TK46Sim

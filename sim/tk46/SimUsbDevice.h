#pragma once
// A simulated TK46 plugged into the stand-in driver through its control API: plug, unplug
// and replug it as a user would, or have it vanish at a given step of the conversation.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

#include "sim/tk46/SimTK46.h"
#include "sim/tk46/SimUsbModel.h"
#include "usbdriver/UsbSimApi.h"

namespace TK46Sim {

class SimUsbDevice {
public:
    // `api` must have been loaded from the driver module and outlive the device.
    SimUsbDevice(UsbSimApi& api, std::string deviceId = "TK46-SIM-0001", SimConfig config = SimConfig());
    ~SimUsbDevice(); // unplugs
    SimUsbDevice(const SimUsbDevice&) = delete;
    SimUsbDevice& operator=(const SimUsbDevice&) = delete;

    // Attaches the mixer with the TK46's USB ids; the host's discovery finds it. False when
    // the driver refuses.
    bool plug();
    // Detaches it: the host's discovery loses it; its parameters are kept for a replug.
    void unplug();
    bool plugged() const { return m_handle.load() != 0; }
    // Takes over a device the driver attached with this object's model (see usbModel).
    void adopt(uint32_t handle);
    UsbSimModel& usbModel() { return m_model; }
    uint32_t handle() const { return m_handle.load(); }
    std::string deviceId() const;

    // When the mixer restarts (into update mode, or after an update), it leaves the bus and
    // comes back `delayMs` later in its new mode, under `nextId` when one is given (the same
    // USB ids either way). kNever: it stays away.
    static constexpr uint32_t kNever = std::numeric_limits<uint32_t>::max();
    void setRestartPresence(uint32_t delayMs, std::string nextId = std::string());
    uint32_t restarts() const { return m_restarts.load(); }

    // The mixer goes away when the n-th host frame of this kind arrives, before answering it.
    void unplugOn(SimHostFrame::Kind kind, uint32_t nth = 1);
    // The mixer goes away part-way through its n-th reply of this kind to a host frame: the
    // first `bytes` bytes of it leave (all of it when it is shorter), then nothing more.
    void unplugDuringReply(SimReply kind, uint32_t bytes, uint32_t nth = 1);
    // How often one of those has taken the mixer off the bus.
    uint32_t pulls() const { return m_pulls.load(); }

    SimTK46& mixer() { return m_sim; }

private:
    void restartLater(SimMode mode);
    void stopRestart();

    UsbSimApi& m_api;
    mutable std::mutex m_idLock;
    std::string m_id;
    SimTK46 m_sim;
    SimUsbModel m_model;
    std::atomic<uint32_t> m_handle{0};
    std::atomic<bool> m_unplugDue{false};
    std::atomic<uint32_t> m_pulls{0};

    std::mutex m_restartLock;
    std::condition_variable m_restartWake;
    std::thread m_restartThread;
    bool m_restartPending = false;
    bool m_restartDue = false;
    bool m_stopping = false;
    SimMode m_restartMode = SimMode::Normal;
    uint32_t m_restartDelayMs = 200;
    std::string m_nextId;
    std::atomic<uint32_t> m_restarts{0};
};

} // namespace TK46Sim

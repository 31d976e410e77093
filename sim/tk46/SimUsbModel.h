#pragma once
// Plays a simulated TK46 behind the stand-in USB driver: the driver hands over the host's
// bytes, and a timer thread of the model's own sends meters and late answers on time.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "sim/tk46/SimTK46.h"
#include "usbdriver/UsbSimModel.h"

namespace TK46Sim {

class SimUsbModel final : public UsbSimModel {
public:
    explicit SimUsbModel(SimTK46& sim);
    ~SimUsbModel();
    SimUsbModel(const SimUsbModel&) = delete;
    SimUsbModel& operator=(const SimUsbModel&) = delete;

    void onAttached(UsbSimDeviceLink* link) override;
    void onHostBytes(const uint8_t* bytes, uint32_t length) override;
    void onDetached() override;

    SimTK46& sim() { return m_sim; }
    bool attached() const;
    // Runs on the driver's thread after each piece of host bytes has been handled; it may
    // detach the device.
    void setAfterHostBytes(std::function<void()> f);

private:
    void run();
    void stopTimer();

    SimTK46& m_sim;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::thread m_timer;
    bool m_stop = false;
    bool m_attached = false;
    std::function<void()> m_afterHostBytes;
};

} // namespace TK46Sim

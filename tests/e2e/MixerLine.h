#pragma once
// The application's backend in small: discovery, registry and registrar over the stand-in
// driver, with a simulated TK46 that can be plugged in and out, and a record of every frame
// the application sends it.

// The simulator's headers first: they use a name that Qt's headers define as a macro.
#include "sim/tk46/SimTK46.h"
#include "sim/tk46/SimUsbModel.h"

#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46Device.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/device/TKDeviceRegistrar.h"
#include "mixer/impl/ImplRegistry.h"
#include "platform/transport/BulkLibDeviceDiscovery.h"
#include "transport_session/SimDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;

// What one frame from the application is, by its fixed bytes.
inline std::string frameKind(std::vector<uint8_t> const& f)
{
    if (f.size() < 8 || f[0] != 0xF0) {
        return "other";
    }
    uint8_t const status = f[2] & 0xF0;
    if (status == 0x20) {
        return "dump";
    }
    if (status == 0x30 && f[5] == 0x00 && f[6] == 0x70 && f[7] == 0x02) {
        return "version";
    }
    if (status == 0x30 && f[5] == 0x02 && f[6] == 0x03) {
        return "meters";
    }
    if (status == 0x10 && f[5] == 0x00 && f[6] == 0x04) {
        return "keepalive";
    }
    if (status == 0x10) {
        return "param";
    }
    return "other";
}

// Passes everything to the simulator's model and keeps each frame with its arrival time.
class RecordingModel final : public UsbSimModel {
public:
    struct Frame {
        Clock::time_point at;
        std::string kind;
    };

    explicit RecordingModel(TK46Sim::SimUsbModel& inner) : m_inner(inner) {}

    void onAttached(UsbSimDeviceLink* link) override { m_inner.onAttached(link); }
    void onHostBytes(const uint8_t* bytes, uint32_t length) override
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_pending.insert(m_pending.end(), bytes, bytes + length);
            // One frame per send, but a long one may come in pieces.
            while (!m_pending.empty()) {
                auto end = std::find(m_pending.begin(), m_pending.end(), uint8_t(0xF7));
                if (end == m_pending.end()) {
                    break;
                }
                std::vector<uint8_t> frame(m_pending.begin(), end + 1);
                m_pending.erase(m_pending.begin(), end + 1);
                m_frames.push_back({Clock::now(), frameKind(frame)});
            }
        }
        m_inner.onHostBytes(bytes, length);
    }
    void onDetached() override { m_inner.onDetached(); }

    std::vector<Frame> frames()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_frames;
    }
    std::vector<Frame> framesOf(std::string const& kind)
    {
        std::vector<Frame> out;
        for (auto const& f : frames()) {
            if (f.kind == kind) {
                out.push_back(f);
            }
        }
        return out;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_frames.clear();
    }

private:
    TK46Sim::SimUsbModel& m_inner;
    std::mutex m_lock;
    std::vector<uint8_t> m_pending;
    std::vector<Frame> m_frames;
};

// Runs the GUI thread's events until pred holds or the time is up; the default leaves room
// for a sanitizer build on a loaded machine.
inline bool waitUntil(std::function<bool()> const& pred, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Runs the GUI thread's events for a while.
inline void spin(int ms)
{
    waitUntil([] { return false; }, ms);
}

class MixerLine {
public:
    static constexpr char const* kId = "tk46-e2e-1";

    // padSounds: the pad-sound store the mixer objects get (none by default).
    explicit MixerLine(SoundPadIO::SoundDataList* padSounds = nullptr)
    {
        discovery = std::make_unique<PexaUsbBulkLib::BulkLibDeviceDiscovery>(
            Pexa::Communication::InterfaceType::UsbBulk);
        registry = std::make_unique<Pexa::DeviceRegistry>();
        ImplRegistry::set(registry.get());
        registry->addRegistrar<TKDeviceRegistrar>(qGuiApp, discovery.get(), padSounds);
        discovery->setTargetModel(TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID);
        discovery->start();
    }

    ~MixerLine()
    {
        unplug();
        discovery->stop();
        ImplRegistry::set(nullptr);
        registry.reset();
        QCoreApplication::processEvents();
        discovery.reset();
    }

    void plug()
    {
        handle = transport_test::attachDevice(kId, TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID, &recorder);
    }
    void unplug()
    {
        if (handle != 0) {
            transport_test::sim().detach(handle);
            handle = 0;
        }
    }
    // Plugs the mixer in and runs the loop until its object is registered.
    std::shared_ptr<TK46::TK46Device> plugAndWait()
    {
        plug();
        std::shared_ptr<TK46::TK46Device> device;
        waitUntil([&] { return (device = connected()) != nullptr; });
        return device;
    }

    std::shared_ptr<TK46::TK46Device> connected() const
    {
        return Pexa::device_cast<TK46::TK46Device>(registry->find(kId));
    }
    std::shared_ptr<TK46::TK46VirtualDevice> virtualMixer() const
    {
        return Pexa::device_cast<TK46::TK46VirtualDevice>(registry->find(TKDeviceRegistrar::kVirtualDeviceId));
    }

    TK46Sim::SimTK46 mixer;
    TK46Sim::SimUsbModel model{mixer};
    RecordingModel recorder{model};
    std::unique_ptr<PexaUsbBulkLib::BulkLibDeviceDiscovery> discovery;
    std::unique_ptr<Pexa::DeviceRegistry> registry;
    uint32_t handle = 0;
};

} // namespace e2e

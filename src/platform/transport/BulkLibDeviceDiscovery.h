#pragma once
#include "platform/Observers.h"
#include "platform/transport/AbstractDeviceDiscovery.h"
#include "platform/transport/IUsbBulk.h"
#include "platform/transport/InterfaceType.h"
#include "platform/transport/UsbBulkProxy.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace PexaUsbBulkLib {

// Watches the driver's device list and reports, on a thread of its own, every device of a
// wanted model that appears (onFound) or goes (onLost).
class BulkLibDeviceDiscovery : public USBBULK::IUsbBulkProxyObserver, public Pexa::AbstractDeviceDiscovery {
public:
    explicit BulkLibDeviceDiscovery(Pexa::Communication::InterfaceType type);
    ~BulkLibDeviceDiscovery() override;

    BulkLibDeviceDiscovery(BulkLibDeviceDiscovery const&) = delete;
    BulkLibDeviceDiscovery& operator=(BulkLibDeviceDiscovery const&) = delete;

    // Adds a wanted model; only while stopped.
    int32_t setTargetModel(uint16_t vendorId, uint16_t productId);
    int32_t start();
    int32_t stop();

    // Also tells the new observer, on the caller's thread, of every device reported so far.
    // Reports and this catch-up are serialised, so each observer sees one found/lost sequence
    // per device and is never called from two threads at once.
    void registerObserver(Pexa::IDeviceDiscoveryObserver* observer) override;
    void unregisterObserver(Pexa::IDeviceDiscoveryObserver* observer) override;

    // Driver thread, with the proxy's state lock held.
    void deviceListChanged() override;

private:
    struct DeviceEntry {
        tagUBDEVINFO record;
        // Address of the device interface the driver returned for the check; only compared.
        uintptr_t handle;
    };

    static constexpr uint32_t QuitBit = 1u << 0;
    static constexpr uint32_t NotifyBit = 1u << 1;

    void emplaceFilteredDevices(std::vector<tagUBDEVINFO> const& devices);
    void run();
    void notifyDevice();
    static bool isSameDevice(DeviceEntry const& a, DeviceEntry const& b);

    Pexa::Communication::InterfaceType const m_type;
    USBBULK::UsbBulkProxy& m_proxy;
    std::multimap<uint16_t, uint16_t> m_targets; // product id -> vendor id
    // Held while the reported list changes and its observers are told, and while a new
    // observer catches up; recursive, so an observer may register another from a report.
    std::recursive_mutex m_deliveryLock;
    std::vector<DeviceEntry> m_notified;
    std::vector<DeviceEntry> m_found;
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::atomic<uint32_t> m_events{0};
    bool m_running = false;
    std::unique_ptr<std::thread> m_thread;
    Observers<Pexa::IDeviceDiscoveryObserver, std::recursive_mutex> m_observers;
};

} // namespace PexaUsbBulkLib

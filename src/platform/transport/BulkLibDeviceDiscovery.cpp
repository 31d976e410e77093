#include "platform/transport/BulkLibDeviceDiscovery.h"

#include "platform/transport/TransportResult.h"
#include "platform/transport/UsbBulkLibDeviceInfo.h"

#include <system_error>

namespace PexaUsbBulkLib {

using Pexa::Communication::InterfaceType;
namespace Result = Pexa::Communication::Result;

BulkLibDeviceDiscovery::BulkLibDeviceDiscovery(InterfaceType type)
    : m_type(type), m_proxy(USBBULK::UsbBulkProxy::instance())
{
}

BulkLibDeviceDiscovery::~BulkLibDeviceDiscovery()
{
    bool running = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        running = m_running;
    }
    if (running) {
        stop();
    }
}

int32_t BulkLibDeviceDiscovery::setTargetModel(uint16_t vendorId, uint16_t productId)
{
    if (static_cast<uint32_t>(m_type) > 4) {
        return Result::Fail;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_running) {
        return Result::Fail;
    }
    auto range = m_targets.equal_range(productId);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == vendorId) {
            return 0;
        }
    }
    m_targets.emplace(productId, vendorId);
    return 0;
}

int32_t BulkLibDeviceDiscovery::start()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_running) {
            return 0;
        }
        if (m_type != InterfaceType::UsbBulk && static_cast<uint32_t>(m_type) != 2) {
            return Result::Fail;
        }
    }
    // Registered before the list is read and without the discovery lock: the proxy calls
    // deviceListChanged with its state lock held, which then takes the discovery lock, so
    // taking them the other way round here could deadlock; and a change after the reading
    // below reaches deviceListChanged, which waits for this start to finish.
    m_proxy.registerObserver(this);
    bool started = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_events.store(0);
        try {
            m_thread = std::make_unique<std::thread>(&BulkLibDeviceDiscovery::run, this);
        } catch (std::exception const&) {
            m_thread.reset();
        }
        if (m_thread) {
            m_found.clear();
            std::vector<tagUBDEVINFO> devices;
            m_proxy.getDeviceList(devices);
            emplaceFilteredDevices(devices);
            m_events.fetch_or(NotifyBit);
            m_running = true;
            started = true;
        }
    }
    if (!started) {
        m_proxy.unregisterObserver(this);
        return Result::Fail;
    }
    // No pause for the thread: the first report is already pending for it, and an observer
    // that registers later is told of every device found so far.
    m_cv.notify_one();
    return 0;
}

int32_t BulkLibDeviceDiscovery::stop()
{
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        thread = std::move(m_thread);
        if (thread) {
            m_events.fetch_or(QuitBit);
        }
    }
    if (thread) {
        m_cv.notify_one();
        thread->join();
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_running = false;
    }
    {
        // A later start reports every device anew, including those present throughout.
        std::lock_guard<std::recursive_mutex> delivery(m_deliveryLock);
        m_notified.clear();
    }
    // Without the discovery lock: the proxy calls deviceListChanged with its state lock held,
    // and that takes the discovery lock.
    m_proxy.unregisterObserver(this);
    return 0;
}

void BulkLibDeviceDiscovery::registerObserver(Pexa::IDeviceDiscoveryObserver* observer)
{
    // Under the delivery lock: a report cannot slip between joining the list and the
    // catch-up, nor reach the observer while the catch-up is still calling it.
    std::lock_guard<std::recursive_mutex> delivery(m_deliveryLock);
    m_observers.add(observer);
    for (DeviceEntry const& entry : m_notified) {
        observer->onFound(m_type, UsbBulkLibDeviceInfo(entry.record));
    }
}

void BulkLibDeviceDiscovery::unregisterObserver(Pexa::IDeviceDiscoveryObserver* observer)
{
    m_observers.remove(observer);
}

void BulkLibDeviceDiscovery::deviceListChanged()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_found.clear();
        std::vector<tagUBDEVINFO> devices;
        m_proxy.getDeviceList(devices);
        emplaceFilteredDevices(devices);
        m_events.fetch_or(NotifyBit);
    }
    m_cv.notify_one();
}

void BulkLibDeviceDiscovery::emplaceFilteredDevices(std::vector<tagUBDEVINFO> const& devices)
{
    IUsbBulk* usbBulk = m_proxy.getIUsbBulk();
    if (usbBulk == nullptr || m_targets.empty()) {
        return;
    }
    for (uint32_t index = 0; index < devices.size(); ++index) {
        tagUBDEVINFO const& record = devices[index];
        if (record.str3Present == 0) {
            continue;
        }
        bool wanted = false;
        auto range = m_targets.equal_range(record.productId);
        for (auto it = range.first; it != range.second && !wanted; ++it) {
            wanted = it->second == record.vendorId;
        }
        if (!wanted) {
            continue;
        }
        // Only a device that opens is reported; the address identifies this attachment.
        IUsbBulkDev* device = nullptr;
        if (usbBulk->OpenDevice(index, &device) != 0 || device == nullptr) {
            continue;
        }
        m_found.push_back(DeviceEntry{record, reinterpret_cast<uintptr_t>(device)});
        device->Release();
    }
}

void BulkLibDeviceDiscovery::run()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_cv.wait(lock, [this] { return m_events.load() != 0; });
        const uint32_t events = m_events.exchange(0);
        if (events & QuitBit) {
            return;
        }
        if (events & NotifyBit) {
            notifyDevice();
        }
    }
}

bool BulkLibDeviceDiscovery::isSameDevice(DeviceEntry const& a, DeviceEntry const& b)
{
    if (a.handle != b.handle) {
        return false;
    }
    for (uint32_t i = 0; i < kUbDevInfoStringUnits; ++i) {
        if (a.record.str3[i] != b.record.str3[i]) {
            return false;
        }
        if (a.record.str3[i] == 0) {
            return true;
        }
    }
    return true;
}

void BulkLibDeviceDiscovery::notifyDevice()
{
    std::lock_guard<std::recursive_mutex> delivery(m_deliveryLock);
    std::vector<DeviceEntry> lost;
    std::vector<DeviceEntry> added;
    {
        lost = m_notified;
        for (DeviceEntry const& found : m_found) {
            auto partner = lost.begin();
            while (partner != lost.end() && !isSameDevice(found, *partner)) {
                ++partner;
            }
            if (partner != lost.end()) {
                lost.erase(partner);
            } else {
                added.push_back(found);
            }
        }
        m_notified = m_found;
    }
    for (DeviceEntry const& entry : lost) {
        UsbBulkLibDeviceInfo info(entry.record);
        m_observers.each(&Pexa::IDeviceDiscoveryObserver::onLost, m_type, info);
    }
    for (DeviceEntry const& entry : added) {
        UsbBulkLibDeviceInfo info(entry.record);
        m_observers.each(&Pexa::IDeviceDiscoveryObserver::onFound, m_type, info);
    }
}

} // namespace PexaUsbBulkLib

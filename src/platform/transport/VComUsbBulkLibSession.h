#pragma once
#include "platform/transport/IUsbBulk.h"
#include "platform/transport/UsbBulkDeviceProxy.h"
#include "platform/transport/UsbBulkPortProxy.h"
#include "platform/transport/UsbBulkProxy.h"
#include "platform/transport/VComAbstractSession.h"

#include <memory>
#include <string>

namespace VCOM {

// A connection over the USB bulk driver: opens the device with the given id and its bulk
// port, queues what the port delivers and sends through it.
class VComUsbBulkLibSession : public VComAbstractSession,
                              public USBBULK::IUsbBulkProxyObserver,
                              public USBBULK::IUsbBulkDeviceProxyObserver,
                              public USBBULK::IUsbBulkPortProxyObserver {
public:
    VComUsbBulkLibSession() = default;
    // Releases the proxies; no driver callback reaches this object afterwards.
    ~VComUsbBulkLibSession() override;

    // Opens the device and its port; 0, or 0x80000000 with nothing kept.
    int32_t connect(std::string const& deviceId, IVComWakeupFunction* wakeup);
    // Release the proxies but keep the state.
    int32_t disconnect() override;
    int32_t stop() override;
    int32_t receive(uint8_t* destination, uint32_t capacity, uint32_t& received) override;
    int32_t send(uint8_t const* data, uint32_t length, uint32_t& sent) override;

    // Driver threads.
    void deviceListChanged() override;
    void parameterChanged() override;
    void onReceived(uint8_t const* data, uint32_t length) override;
    void onError() override;
    void onSent(bool failed, uint32_t length) override;

    // Whether a record's id (at most maxUnits UTF-16 units, fewer when a 0 unit ends it)
    // equals deviceId.
    static bool isMatchDeviceId(uint16_t const* recordId, uint32_t maxUnits, std::string const& deviceId);
    int32_t searchDevice(std::string const& deviceId, uint32_t& index);

private:
    struct Proxies {
        // Declared in this order so that the port also goes first when destroyed implicitly.
        std::unique_ptr<USBBULK::UsbBulkDeviceProxy> device;
        std::unique_ptr<USBBULK::UsbBulkPortProxy> port;
        void reset()
        {
            port.reset(); // the port goes before the device it belongs to
            device.reset();
        }
    };
    // Takes the proxies out under the lock; the caller deletes them after unlocking, since
    // their destructors wait for a driver callback that may be waiting for this lock.
    Proxies takeProxies();
    void callWakeup(IVComWakeupFunction* wakeup);

    std::string m_deviceId;
    IUsbBulk* m_usbBulk = nullptr;
    IUsbBulkDev* m_device = nullptr;
    bool m_parameterChanged = false;
    Proxies m_proxies;
};

} // namespace VCOM

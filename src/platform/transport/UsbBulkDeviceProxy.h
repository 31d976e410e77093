#pragma once
// One opened USB bulk device, chosen by its device id (the record's third string).

#include "platform/transport/IUsbBulk.h"

#include <mutex>
#include <string>
#include <vector>

namespace USBBULK {

class IUsbBulkDeviceProxyObserver {
public:
    virtual void parameterChanged() = 0;

protected:
    ~IUsbBulkDeviceProxyObserver() = default;
};

class UsbBulkDeviceProxy : public IUsbBulkDevObserver {
public:
    UsbBulkDeviceProxy(IUsbBulk* usbBulk, const std::string& deviceId);
    // Switches the driver's callbacks off (the driver waits for one in flight), then releases
    // the device. Do not hold a lock that an observer takes while deleting.
    virtual ~UsbBulkDeviceProxy();
    UsbBulkDeviceProxy(const UsbBulkDeviceProxy&) = delete;
    UsbBulkDeviceProxy& operator=(const UsbBulkDeviceProxy&) = delete;

    virtual int32_t registerObserver(IUsbBulkDeviceProxyObserver* observer);
    virtual int32_t unregisterObserver(IUsbBulkDeviceProxyObserver* observer);

    IUsbBulkDev* getIUsbBulkDev();

    int32_t QueryInterface(R_GUID iid, void** result) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    int32_t Event(uint32_t bits) override;

private:
    bool m_opened = false;
    IUsbBulk* m_usbBulk = nullptr;
    IUsbBulkDev* m_device = nullptr;
    std::string m_deviceId;
    std::mutex m_lock;
    std::vector<IUsbBulkDeviceProxyObserver*> m_observers;
};

// Whether the record's device id (at most `maxUnits` UTF-16 units, fewer when a 0 unit ends it)
// equals `deviceId` (UTF-8) unit for unit.
bool deviceIdEquals(const uint16_t* recordId, uint32_t maxUnits, const std::string& deviceId);
// UTF-8 to UTF-16; malformed sequences become U+FFFD.
std::u16string utf8ToUtf16(const std::string& text);

} // namespace USBBULK

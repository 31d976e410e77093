#pragma once
// The bulk port of an opened device: sends bytes and passes the port's events on.

#include "platform/transport/IUsbBulk.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace USBBULK {

class IUsbBulkPortProxyObserver {
public:
    virtual void onReceived(const uint8_t* data, uint32_t length) = 0;
    virtual void onError() = 0;
    virtual void onSent(bool failed, uint32_t length) = 0;

protected:
    ~IUsbBulkPortProxyObserver() = default;
};

class UsbBulkPortProxy : public IUsbBulkPortObserver {
public:
    UsbBulkPortProxy(IUsbBulkDev* device, const std::string& name);
    // Switches the port's callbacks off (the driver waits for one in flight), then releases
    // the port. Do not hold a lock that an observer takes while deleting.
    virtual ~UsbBulkPortProxy();
    UsbBulkPortProxy(const UsbBulkPortProxy&) = delete;
    UsbBulkPortProxy& operator=(const UsbBulkPortProxy&) = delete;

    virtual IUsbBulkPort* getIUsbBulkPort();
    // 0, kResultBusy, kResultSendFailed, or kResultFailed for no data or no port. Takes no lock.
    virtual int32_t send(uint8_t* data, uint32_t length, uint64_t context);
    virtual int32_t registerObserver(IUsbBulkPortProxyObserver* observer);
    virtual int32_t unregisterObserver(IUsbBulkPortProxyObserver* observer);

    // Modes 1 to 3; anything else gives kResultFailed and keeps the mode.
    int32_t setTxMode(uint32_t mode);
    uint32_t txMode() const { return m_txMode.load(); }

    int32_t QueryInterface(R_GUID iid, void** result) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    int32_t Event(IUsbBulkPort* port, uint32_t bits, uint64_t param1, uint64_t param2) override;

private:
    bool m_opened = false;
    IUsbBulkDev* m_device = nullptr;
    IUsbBulkPort* m_port = nullptr;
    std::atomic<uint32_t> m_txMode{2};
    std::string m_name;
    uint32_t m_portIndex = 0;
    std::mutex m_lock;
    std::vector<IUsbBulkPortProxyObserver*> m_observers;
};

} // namespace USBBULK

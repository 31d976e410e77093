#pragma once
// Device descriptions and observers shared by the tests that run over the stand-in driver.

#include "SessionProbe.h"

#include "platform/transport/IDeviceDiscoveryObserver.h"
#include "platform/transport/UsbBulkLibDeviceInfo.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace transport_test {

// The description the discovery would give for an ASCII device id.
inline PexaUsbBulkLib::UsbBulkLibDeviceInfo describe(std::string const& id)
{
    auto record = std::make_unique<tagUBDEVINFO>();
    std::memset(record.get(), 0, sizeof(tagUBDEVINFO));
    record->vendorId = TK46_USB_VENDOR_ID;
    record->productId = TK46_USB_PRODUCT_ID;
    record->str3Present = 1;
    for (size_t i = 0; i < id.size() && i < kUbDevInfoStringUnits; ++i) {
        record->str3[i] = static_cast<uint8_t>(id[i]);
    }
    return PexaUsbBulkLib::UsbBulkLibDeviceInfo(*record);
}

// Logs "found <id>" and "lost <id>" and keeps the last description found.
class DiscoveryRecorder : public Pexa::IDeviceDiscoveryObserver {
public:
    void onFound(Pexa::Communication::InterfaceType, Pexa::Communication::AbstractDeviceInfo const& info) override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_lastFound.emplace(dynamic_cast<PexaUsbBulkLib::UsbBulkLibDeviceInfo const&>(info));
        }
        log.add("found " + info.getDeviceId());
    }
    void onLost(Pexa::Communication::InterfaceType, Pexa::Communication::AbstractDeviceInfo const& info) override
    {
        log.add("lost " + info.getDeviceId());
    }
    PexaUsbBulkLib::UsbBulkLibDeviceInfo lastFound()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return *m_lastFound;
    }

    EventLog log;

private:
    std::mutex m_lock;
    std::optional<PexaUsbBulkLib::UsbBulkLibDeviceInfo> m_lastFound;
};

} // namespace transport_test

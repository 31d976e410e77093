#pragma once
#include "platform/transport/AbstractDeviceInfo.h"
#include "platform/transport/IUsbBulk.h"

#include <cstdint>
#include <string>

namespace PexaUsbBulkLib {

// A found USB bulk device: the description plus a full copy of the driver's record.
class UsbBulkLibDeviceInfo : public Pexa::Communication::AbstractDeviceInfo {
public:
    explicit UsbBulkLibDeviceInfo(tagUBDEVINFO const& record);
    UsbBulkLibDeviceInfo(UsbBulkLibDeviceInfo const&) = default;
    UsbBulkLibDeviceInfo& operator=(UsbBulkLibDeviceInfo const&) = default;

    tagUBDEVINFO const& getDeviceRecord() const { return m_record; }
    uint16_t getVendorId() const { return m_record.vendorId; }
    uint16_t getProductId() const { return m_record.productId; }

    // One of the record's strings as UTF-8 (invalid units become U+FFFD); "" when it is not
    // present or starts with a 0 unit. Never reads past the string's 256 units.
    static std::string recordString(uint16_t present, uint16_t const* units);

private:
    tagUBDEVINFO m_record;
};

} // namespace PexaUsbBulkLib

/*
 * Turns a driver record into a device description, converting its strings to UTF-8 while the raw
 * record is kept beside them.
 */
#include "platform/transport/UsbBulkLibDeviceInfo.h"

#include "platform/Unicode.h"

namespace PexaUsbBulkLib {

std::string UsbBulkLibDeviceInfo::recordString(uint16_t present, uint16_t const* units)
{
    if (present == 0 || units[0] == 0) {
        return std::string();
    }
    // Not terminated when it fills all its units.
    std::u16string text;
    for (uint32_t i = 0; i < kUbDevInfoStringUnits && units[i] != 0; ++i) {
        text.push_back(static_cast<char16_t>(units[i]));
    }
    return Pexa::Unicode::toUtf8(text);
}

// The base class is built before m_record, so the strings are read from the parameter and not from
// the copy.
UsbBulkLibDeviceInfo::UsbBulkLibDeviceInfo(tagUBDEVINFO const& record)
    : AbstractDeviceInfo(Pexa::Communication::InterfaceType::UsbBulk, recordString(record.str3Present, record.str3),
                         record.value, recordString(record.str2Present, record.str2),
                         recordString(record.str1Present, record.str1)),
      m_record(record)
{
}

} // namespace PexaUsbBulkLib

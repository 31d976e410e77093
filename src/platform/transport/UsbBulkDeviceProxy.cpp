/*
 * Opens the USB bulk device whose record carries a given id and passes the driver's parameter
 * changes on to registered observers. The constructor does all the opening: it searches the
 * driver's list, opens the match, installs itself as callback and only then marks itself open; if
 * a step fails, the object stays closed and refuses observers. m_lock guards the device pointer,
 * the open flag and the observer list. Event holds it while it calls observers, so
 * parameterChanged must not call back into a method that takes it.
 */
#include "platform/transport/UsbBulkDeviceProxy.h"

#include "platform/transport/ProxyCommon.h"
#include "platform/transport/UsbBulkProxy.h"

namespace USBBULK {

// Decodes one sequence per round. E2 82 AC starts with cp = 2 and need = 2, grows to 0x82 and then
// 0x20AC, and goes out as one unit.
std::u16string utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        size_t need = 0;
        uint32_t min = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            need = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            need = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            need = 3, cp = c & 0x07, min = 0x10000;
        }
        if (need) {
            size_t k = 1;
            while (k <= need && i + k < n && (s[i + k] & 0xC0) == 0x80) {
                cp = (cp << 6) | (s[i + k] & 0x3F);
                ++k;
            }
            // min rejects overlong forms: C0 80 decodes to 0, below 0x80. A sequence cut short
            // fails on k: E2 82 41 stops at k = 2 and gives one U+FFFD, then 41 is decoded on its
            // own.
            if (k == need + 1 && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                len = k;
            } else {
                cp = 0xFFFD; // skip the lead byte and the continuation bytes that followed it
                len = k;
            }
        }
        // Beyond 16 bits a surrogate pair is needed: 0x1F600 leaves 0xF600, which gives D83D and
        // DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

bool deviceIdEquals(const uint16_t* recordId, uint32_t maxUnits, const std::string& deviceId)
{
    // Bounded: a record id that fills all its units has no terminating 0.
    uint32_t units = 0;
    while (units < maxUnits && recordId[units] != 0) {
        ++units;
    }
    const std::u16string id = utf8ToUtf16(deviceId);
    // std::equal gets no end for the record, so unequal lengths must be refused first; this also
    // stops a mere prefix from matching.
    if (id.size() != units) {
        return false;
    }
    return std::equal(id.begin(), id.end(), recordId);
}

UsbBulkDeviceProxy::UsbBulkDeviceProxy(IUsbBulk* usbBulk, const std::string& deviceId)
    : m_usbBulk(usbBulk)
{
    if (!usbBulk) {
        return;
    }
    UBDevInfoList list{};
    if (usbBulk->GetDeviceInfoList(&list) != 0 || !list.records) {
        list.count = 0;
    }
    uint32_t index = 0;
    bool chosen = false;
    for (; index < list.count; ++index) {
        const tagUBDEVINFO& record = list.records[index];
        if (record.str3Present && deviceIdEquals(record.str3, kUbDevInfoStringUnits, deviceId)) {
            chosen = true;
            break;
        }
    }
    if (!chosen) {
        return;
    }
    IUsbBulkDev* device = nullptr;
    const int32_t rc = usbBulk->OpenDevice(index, &device);
    if (rc != 0 || !device) {
        if (device) {
            device->Release();
        }
        return;
    }
    // An Event that arrives from here on finds m_opened still false and is dropped until the
    // fields are set below.
    if (device->SetObserver(true, this) != 0) {
        device->Release();
        return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_device = device;
    m_deviceId = deviceId;
    m_opened = true;
}

UsbBulkDeviceProxy::~UsbBulkDeviceProxy()
{
    IUsbBulkDev* device = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        device = m_device;
        m_device = nullptr;
        m_opened = false;
        m_observers.clear();
    }
    // Outside our lock: the driver waits here for an Event in flight, which takes it.
    if (device) {
        device->SetObserver(false, this);
        device->Release();
    }
}

IUsbBulkDev* UsbBulkDeviceProxy::getIUsbBulkDev()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_device;
}

int32_t UsbBulkDeviceProxy::registerObserver(IUsbBulkDeviceProxyObserver* observer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return addProxyObserver(m_observers, observer, m_opened);
}

int32_t UsbBulkDeviceProxy::unregisterObserver(IUsbBulkDeviceProxyObserver* observer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return removeProxyObserver(m_observers, observer, m_opened);
}

int32_t UsbBulkDeviceProxy::QueryInterface(R_GUID, void** result)
{
    return refuseInterface(result);
}

uint32_t UsbBulkDeviceProxy::AddRef()
{
    // Constant counts: references the driver takes or drops do not decide the proxy's lifetime.
    return 1;
}

uint32_t UsbBulkDeviceProxy::Release()
{
    return 0;
}

int32_t UsbBulkDeviceProxy::Event(uint32_t bits)
{
    if (!(bits & kUsbBulkDevEventParameterChanged)) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_opened) {
        return 0;
    }
    for (IUsbBulkDeviceProxyObserver* observer : m_observers) {
        observer->parameterChanged();
    }
    return 0;
}

} // namespace USBBULK

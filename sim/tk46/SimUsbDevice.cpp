#include "sim/tk46/SimUsbDevice.h"

#include <memory>

namespace TK46Sim {

SimUsbDevice::SimUsbDevice(UsbSimApi& api, std::string deviceId, SimConfig config)
    : m_api(api), m_id(std::move(deviceId)), m_sim(nullptr, std::move(config)), m_model(m_sim)
{
    m_model.setAfterHostBytes([this] {
        if (m_unplugDue.exchange(false)) unplug();
    });
}

SimUsbDevice::~SimUsbDevice()
{
    unplug();
}

bool SimUsbDevice::plug()
{
    if (plugged()) return true;
    UsbSimDeviceDesc desc{};
    desc.vendorId = TK46_USB_VENDOR_ID;
    desc.productId = TK46_USB_PRODUCT_ID;
    desc.value = 0x0100;
    desc.str1 = "Ruvaka";
    desc.str2 = "TK46";
    desc.str3 = m_id.c_str();
    desc.model = &m_model;
    m_handle = m_api.attach ? m_api.attach(&desc) : 0;
    return plugged();
}

void SimUsbDevice::unplug()
{
    const uint32_t handle = m_handle.exchange(0);
    if (handle != 0 && m_api.detach) m_api.detach(handle);
}

void SimUsbDevice::unplugOn(SimHostFrame::Kind kind, uint32_t nth)
{
    auto seen = std::make_shared<uint32_t>(0);
    m_sim.setFrameFilter([this, kind, nth, seen](const SimHostFrame& f) {
        if (m_unplugDue || (f.kind == kind && ++*seen == nth)) {
            m_unplugDue = true;
            return false;
        }
        return true;
    });
}

void SimUsbDevice::unplugDuringReply(SimReply kind, uint32_t bytes, uint32_t nth)
{
    auto seen = std::make_shared<uint32_t>(0);
    m_sim.setReplyFilter([this, kind, bytes, nth, seen](SimReply k, const Bytes& frame) -> size_t {
        if (m_unplugDue) return 0;
        if (k != kind || ++*seen != nth) return frame.size();
        // The unplug follows once the host frame that asked has been handled.
        m_unplugDue = true;
        return bytes;
    });
}

} // namespace TK46Sim

/*
 * Opens one port of a device, sends through it and hands its events to registered observers. The
 * constructor picks the port, installs itself as callback and then marks itself open; when no port
 * opens, sends and registrations are refused. Events take m_lock, which stays held while observers
 * run, so an observer must not register, unregister or fetch the port from inside a callback.
 * Sending takes no lock of this class and does not wait for observers.
 */
#include "platform/transport/UsbBulkPortProxy.h"

#include "platform/transport/ProxyCommon.h"
#include "platform/transport/UsbBulkProxy.h"

namespace USBBULK {

UsbBulkPortProxy::UsbBulkPortProxy(IUsbBulkDev* device, const std::string& name)
    : m_device(device)
{
    if (!device) {
        return;
    }
    uint32_t count = 0;
    if (device->GetPortCount(&count) != 0) {
        return;
    }
    IUsbBulkPort* held = nullptr;
    std::string heldName;
    uint32_t heldIndex = 0;
    // With ports 0 and 2 opening and 1 failing, 0 is held first, then released when 2 replaces it,
    // and heldIndex ends as 2.
    for (uint32_t index = 0; index < count; ++index) {
        IUsbBulkPort* port = nullptr;
        if (device->OpenPort(index, &port) == 0 && port) {
            // Keep the last port that opens, and let go of the one held before it.
            if (held) {
                held->Release();
            }
            held = port;
            heldName = name;
            heldIndex = index;
        }
    }
    if (!held) {
        return;
    }
    // Events that come before m_opened is set below are dropped by Event.
    held->SetObserver(kUsbBulkPortEventAll, this);
    std::lock_guard<std::mutex> guard(m_lock);
    m_port = held;
    m_name = heldName;
    m_portIndex = heldIndex;
    m_opened = true;
}

UsbBulkPortProxy::~UsbBulkPortProxy()
{
    IUsbBulkPort* port = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        port = m_port;
        m_port = nullptr;
        m_opened = false;
        m_observers.clear();
        m_name.clear();
        m_portIndex = 0;
    }
    // Outside our lock: the driver waits here for an Event in flight, which takes it.
    if (port) {
        port->SetObserver(0, this);
        port->Release();
    }
}

IUsbBulkPort* UsbBulkPortProxy::getIUsbBulkPort()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_port;
}

int32_t UsbBulkPortProxy::setTxMode(uint32_t mode)
{
    if (mode < 1 || mode > 3) {
        return kResultFailed;
    }
    m_txMode.store(mode);
    return 0;
}

int32_t UsbBulkPortProxy::send(uint8_t* data, uint32_t length, uint64_t context)
{
    // No lock: the port is set in the constructor and cleared only by the destructor.
    IUsbBulkPort* port = m_port;
    if (!data || length == 0 || !port) {
        return kResultFailed;
    }
    const int32_t rc = port->Send(m_txMode.load(), length, data, context);
    if (rc == 0) {
        return 0;
    }
    // Busy keeps its own code so that a caller can tell a port worth retrying from a failed send.
    return rc == kUsbBulkErrBusy ? kResultBusy : kResultSendFailed;
}

int32_t UsbBulkPortProxy::registerObserver(IUsbBulkPortProxyObserver* observer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return addProxyObserver(m_observers, observer, m_opened);
}

int32_t UsbBulkPortProxy::unregisterObserver(IUsbBulkPortProxyObserver* observer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return removeProxyObserver(m_observers, observer, m_opened);
}

int32_t UsbBulkPortProxy::QueryInterface(R_GUID, void** result)
{
    return refuseInterface(result);
}

uint32_t UsbBulkPortProxy::AddRef()
{
    return 1;
}

uint32_t UsbBulkPortProxy::Release()
{
    return 0;
}

// The bits are tested one by one, so one call can report several events, and param1 changes
// meaning with the bit: the address of a UBRxData for received bytes, a status for sent ones.
int32_t UsbBulkPortProxy::Event(IUsbBulkPort* port, uint32_t bits, uint64_t param1,
                                uint64_t param2)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_opened || port != m_port) {
        return 0;
    }
    if (bits & kUsbBulkPortEventReceived) {
        if (const auto* rx = reinterpret_cast<const UBRxData*>(uintptr_t(param1))) {
            for (IUsbBulkPortProxyObserver* observer : m_observers) {
                observer->onReceived(rx->bytes, rx->length);
            }
        }
    }
    if (bits & kUsbBulkPortEventError) {
        for (IUsbBulkPortProxyObserver* observer : m_observers) {
            observer->onError();
        }
    }
    if (bits & kUsbBulkPortEventSent) {
        for (IUsbBulkPortProxyObserver* observer : m_observers) {
            // A param1 of 0 reaches the observer as failed = true; param2 is cut to 32 bits.
            observer->onSent(param1 == 0, uint32_t(param2));
        }
    }
    return 0;
}

} // namespace USBBULK

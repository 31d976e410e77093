/*
 * Binds a session to one USB device, found by its id, through a device proxy and a port proxy.
 * connect builds both and registers this object as observer; from then on the callbacks queue
 * bytes, set the pending flags and wake the owner, who collects with runCallback and receive.
 * Whether m_proxies holds anything tells the callbacks if they still count. Every path that drops
 * the proxies moves them out under m_lock and destroys them after unlocking.
 */
#include "platform/transport/VComUsbBulkLibSession.h"

#include "platform/Unicode.h"
#include "platform/transport/TransportResult.h"

#include <algorithm>
#include <new>
#include <vector>

namespace VCOM {

namespace Result = Pexa::Communication::Result;

VComUsbBulkLibSession::~VComUsbBulkLibSession()
{
    Proxies proxies = takeProxies();
    proxies.reset();
}

VComUsbBulkLibSession::Proxies VComUsbBulkLibSession::takeProxies()
{
    // Moving leaves both members null, so a callback that gets the lock after this point finds no
    // proxy and returns without queueing or waking.
    std::lock_guard<std::mutex> guard(m_lock);
    m_device = nullptr;
    return std::move(m_proxies);
}

// The callers copy the pointer under m_lock and call this after releasing it, so a wakeup function
// that goes straight to receive or send does not block on a lock its own thread holds.
void VComUsbBulkLibSession::callWakeup(IVComWakeupFunction* wakeup)
{
    if (wakeup != nullptr) {
        wakeup->wakeup(0, *this);
    }
}

int32_t VComUsbBulkLibSession::connect(std::string const& deviceId, IVComWakeupFunction* wakeup)
{
    if (wakeup == nullptr) {
        return Result::Fail;
    }
    IUsbBulk* usbBulk = USBBULK::UsbBulkProxy::instance().getIUsbBulk();
    {
        // Stored even when it is null, so that deviceListChanged then returns at once instead of
        // asking a driver that is not there.
        std::lock_guard<std::mutex> guard(m_lock);
        m_usbBulk = usbBulk;
    }
    if (usbBulk == nullptr) {
        return Result::Fail;
    }
    // The proxies are built and registered with without the connection lock: their
    // callbacks take their own lock and then this one, so holding ours while registering
    // would invert that order.
    Proxies proxies;
    proxies.device.reset(new (std::nothrow) USBBULK::UsbBulkDeviceProxy(usbBulk, deviceId));
    if (!proxies.device) {
        return Result::Fail;
    }
    // On this and the next failure the local proxies are destroyed on return, and an earlier
    // connection in m_proxies is left as it was.
    IUsbBulkDev* device = proxies.device->getIUsbBulkDev();
    if (device == nullptr) {
        return Result::Fail;
    }
    proxies.port.reset(new (std::nothrow) USBBULK::UsbBulkPortProxy(device, deviceId));
    if (!proxies.port) {
        return Result::Fail;
    }
    USBBULK::UsbBulkDeviceProxy* deviceProxy = proxies.device.get();
    USBBULK::UsbBulkPortProxy* portProxy = proxies.port.get();
    Proxies previous;
    {
        // Kept before registering, so that the first delivery already finds them.
        std::lock_guard<std::mutex> guard(m_lock);
        // A repeated connect replaces the earlier proxies. They are only moved aside here, because
        // destroying them can wait for a callback that needs this lock.
        previous = std::move(m_proxies);
        m_proxies = std::move(proxies);
        m_device = device;
        m_deviceId = deviceId;
        m_wakeup = wakeup;
        m_state.store(Connected);
    }
    previous.reset();
    deviceProxy->registerObserver(this);
    portProxy->setTxMode(2);
    portProxy->registerObserver(this);
    return 0;
}

int32_t VComUsbBulkLibSession::disconnect()
{
    Proxies proxies;
    {
        // Clearing the wakeup pointer in the same locked step as the proxies means that no
        // callback can see one without the other.
        std::lock_guard<std::mutex> guard(m_lock);
        proxies = std::move(m_proxies);
        m_device = nullptr;
        m_userId.store(0);
        m_wakeup = nullptr;
    }
    proxies.reset();
    return 0;
}

int32_t VComUsbBulkLibSession::stop()
{
    Proxies proxies;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_state.load() == Connected) {
            proxies = std::move(m_proxies);
            m_device = nullptr;
        }
    }
    proxies.reset();
    // The base takes m_lock itself, and a std::mutex must not be locked twice by one thread, so
    // the block above has to end first.
    return VComAbstractSession::stop();
}

int32_t VComUsbBulkLibSession::receive(uint8_t* destination, uint32_t capacity, uint32_t& received)
{
    received = 0;
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_received.empty()) {
        return 0;
    }
    // With 10 bytes queued and a capacity of 4, the first call copies 4 and returns 2, because 6
    // remain; a second call with capacity 16 copies those 6 and returns 0. A null destination
    // takes nothing and leaves the queue whole.
    const uint32_t n = destination == nullptr
                           ? 0
                           : static_cast<uint32_t>(std::min<std::size_t>(m_received.size(), capacity));
    std::copy_n(m_received.begin(), n, destination);
    m_received.erase(m_received.begin(), m_received.begin() + n);
    received = n;
    return m_received.empty() ? 0 : 2;
}

int32_t VComUsbBulkLibSession::send(uint8_t const* data, uint32_t length, uint32_t& sent)
{
    // Held throughout the port's send, so that disconnect, stop or a device list change cannot
    // take the port away in the middle.
    std::lock_guard<std::mutex> guard(m_lock);
    sent = 0;
    if (!m_proxies.port) {
        return Result::NotConnected;
    }
    if (data == nullptr) {
        return Result::Fail;
    }
    // The port takes a writable buffer; never hand it the caller's.
    std::vector<uint8_t> copy(data, data + length);
    const int32_t result = m_proxies.port->send(copy.data(), length, 0);
    // The failure codes have the top bit set and are therefore negative as int32_t. The count is
    // all or nothing: length on success, otherwise the 0 set above.
    if (result >= 0) {
        sent = length;
    }
    return result;
}

void VComUsbBulkLibSession::onReceived(uint8_t const* data, uint32_t length)
{
    if (data == nullptr || length == 0) {
        return;
    }
    IVComWakeupFunction* wakeup = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_proxies.device) {
            return;
        }
        m_received.insert(m_received.end(), data, data + length);
        wakeup = m_wakeup;
    }
    // Set only after the bytes are in the queue, so an owner who sees the flag also finds the
    // data.
    m_pendingReceived.store(true);
    callWakeup(wakeup);
}

void VComUsbBulkLibSession::onError()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_proxies.port) {
        ++m_errorCount;
    }
}

void VComUsbBulkLibSession::onSent(bool failed, uint32_t)
{
    IVComWakeupFunction* wakeup = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_proxies.port) {
            return;
        }
        // A success withdraws a failure that has not been collected yet, but a failure leaves an
        // earlier success pending, so runCallback may report both, sent first.
        if (failed) {
            m_pendingSendFailed.store(true);
        } else {
            m_pendingSent.store(true);
            m_pendingSendFailed.store(false);
        }
        wakeup = m_wakeup;
    }
    callWakeup(wakeup);
}

void VComUsbBulkLibSession::parameterChanged()
{
    IVComWakeupFunction* wakeup = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_device == nullptr) {
            return;
        }
        m_parameterChanged = true;
        wakeup = m_wakeup;
    }
    callWakeup(wakeup);
}

void VComUsbBulkLibSession::deviceListChanged()
{
    IVComWakeupFunction* wakeup = nullptr;
    Proxies proxies;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_usbBulk == nullptr) {
            return;
        }
        // A reading that fails or comes back empty counts as the device being gone. With a
        // matching record the connection stays untouched and nobody is woken.
        UBDevInfoList list{0, nullptr};
        if (m_usbBulk->GetDeviceInfoList(&list) == 0 && list.records != nullptr) {
            for (uint32_t i = 0; i < list.count; ++i) {
                tagUBDEVINFO const& record = list.records[i];
                if (record.str3Present != 0 && isMatchDeviceId(record.str3, kUbDevInfoStringUnits, m_deviceId)) {
                    return;
                }
            }
        }
        proxies = std::move(m_proxies);
        m_device = nullptr;
        wakeup = m_wakeup;
    }
    proxies.reset();
    callWakeup(wakeup);
}

bool VComUsbBulkLibSession::isMatchDeviceId(uint16_t const* recordId, uint32_t maxUnits, std::string const& deviceId)
{
    // An empty record id matches nothing, not even an empty deviceId.
    if (recordId == nullptr || maxUnits == 0 || recordId[0] == 0) {
        return false;
    }
    std::u16string units;
    for (uint32_t i = 0; i < maxUnits && recordId[i] != 0; ++i) {
        units.push_back(static_cast<char16_t>(recordId[i]));
    }
    return Pexa::Unicode::toUtf8(units) == deviceId;
}

int32_t VComUsbBulkLibSession::searchDevice(std::string const& deviceId, uint32_t& index)
{
    IUsbBulk* usbBulk = USBBULK::UsbBulkProxy::instance().getIUsbBulk();
    UBDevInfoList list{0, nullptr};
    if (usbBulk == nullptr || usbBulk->GetDeviceInfoList(&list) != 0 || list.count == 0 || list.records == nullptr) {
        return Result::Fail;
    }
    // The first match wins, and index is written only then; on failure the caller's value stays
    // unchanged.
    for (uint32_t i = 0; i < list.count; ++i) {
        tagUBDEVINFO const& record = list.records[i];
        if (record.str3Present != 0 && isMatchDeviceId(record.str3, kUbDevInfoStringUnits, deviceId)) {
            index = i;
            return 0;
        }
    }
    return Result::Fail;
}

} // namespace VCOM

/*
 * Loads the USB bulk plug-in, caches the driver's device list and tells observers when that list
 * changes. initialize finds the module, asks it for the driver interface and registers for events;
 * Event then re-reads the list, and finalize undoes the registration. Two locks split the state:
 * m_stateLock covers initialization and observers, m_listLock only the cached list, and where both
 * are held the state lock comes first. Observers are called under the state lock, so they may call
 * getDeviceList but must not register, unregister, initialize or finalize.
 */
#include "platform/transport/UsbBulkProxy.h"

#include "platform/transport/PlugInServices.h"
#include "platform/transport/ProxyCommon.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace USBBULK {

// Earlier folders are tried first: those from the environment, then the one beside the executable,
// then the two fixed ones. A value of /a::/b yields /a and /b, the empty middle entry being
// skipped.
std::vector<std::string> BulkLibSearchFolders()
{
    std::vector<std::string> folders;
    if (const char* roots = std::getenv(kPlugInRootsEnv)) {
        std::string list(roots);
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos) {
                end = list.size();
            }
            if (end > start) {
                folders.push_back(list.substr(start, end - start));
            }
            start = end + 1;
        }
    }
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    // readlink writes no terminating 0, so the string is built from the returned length. An
    // executable at /opt/app/tool gives /opt/app/extensions.
    if (n > 0) {
        std::string dir(exe, size_t(n));
        dir.erase(dir.rfind('/') == std::string::npos ? 0 : dir.rfind('/'));
        folders.push_back(dir + "/extensions");
    }
    folders.push_back("/usr/local/lib/tk46/extensions");
    folders.push_back("/usr/lib/tk46/extensions");
    return folders;
}

int32_t GetPlugInRef_BulkLib(const std::string& relativePath, PlugInRef* plugIn,
                             const std::vector<std::string>& folders)
{
    if (!plugIn) {
        return kResultPlugInNotFound;
    }
    *plugIn = nullptr;
    // The first folder that yields a plug-in wins, so an earlier folder hides a copy in a later
    // one.
    for (const std::string& folder : folders) {
        if (PlugInRef p = PLUGIN::PlugInCreate(folder + "/" + relativePath)) {
            *plugIn = p;
            return 0;
        }
    }
    return kResultPlugInNotFound;
}

int32_t GetPlugInRef_BulkLib(const std::string& relativePath, PlugInRef* plugIn)
{
    return GetPlugInRef_BulkLib(relativePath, plugIn, BulkLibSearchFolders());
}

UsbBulkProxy& UsbBulkProxy::instance()
{
    // Built once on first use, even with several threads calling; destroyed at normal process
    // exit, when the destructor runs finalize.
    static UsbBulkProxy proxy;
    return proxy;
}

UsbBulkProxy::UsbBulkProxy() = default;

UsbBulkProxy::~UsbBulkProxy()
{
    finalize();
}

int32_t UsbBulkProxy::initialize()
{
    std::unique_lock<std::mutex> state(m_stateLock);
    if (m_initialized) {
        return 0;
    }
    PlugInRef plugIn = nullptr;
    if (GetPlugInRef_BulkLib(kBulkLibBundlePath, &plugIn) != 0 || !plugIn) {
        return kResultFailed;
    }
    PLUGIN::PlugInRetain(plugIn);
    m_plugIn = plugIn;

    IUnknown* instance = CreateIUnknown(kUsbBulkPlugInType, kUsbBulkFactory);
    if (!instance) {
        PLUGIN::PlugInRelease(m_plugIn);
        m_plugIn = nullptr;
        return kResultFailed;
    }
    void* found = nullptr;
    instance->QueryInterface(kUsbBulkPlugInType, &found);
    IUsbBulk* usbBulk = static_cast<IUsbBulk*>(found);
    if (!usbBulk) {
        instance->Release();
        m_initialized = true;
        return 0;
    }
    {
        // State before list, the same order everywhere both are held.
        std::lock_guard<std::mutex> list(m_listLock);
        // Replace rather than append: a list cached before an earlier finalize is stale.
        m_deviceList.clear();
        UBDevInfoList records{};
        if (usbBulk->GetDeviceInfoList(&records) == 0 && records.records) {
            m_deviceList.assign(records.records, records.records + records.count);
        }
    }
    // No callback can reach Event before we unlock: the driver calls back only on its own
    // threads, and Event takes the state lock first.
    if (usbBulk->SetObserver(true, this) != 0) {
        usbBulk->SetObserver(false, this);
        usbBulk->Release();
        instance->Release();
        PLUGIN::PlugInRelease(m_plugIn);
        m_plugIn = nullptr;
        std::lock_guard<std::mutex> list(m_listLock);
        m_deviceList.clear();
        return kResultFailed;
    }
    // QueryInterface gave usbBulk a reference of its own, which finalize releases, so the one from
    // creation can go.
    instance->Release();
    m_usbBulk = usbBulk;
    m_initialized = true;
    return 0;
}

int32_t UsbBulkProxy::finalize()
{
    IUsbBulk* usbBulk = nullptr;
    {
        std::lock_guard<std::mutex> state(m_stateLock);
        if (!m_initialized) {
            return 0;
        }
        // Taken out under the lock, so that only one of two concurrent calls gets the pointer to
        // release; the other sees m_initialized false.
        usbBulk = m_usbBulk.exchange(nullptr);
        m_observers.clear();
        m_initialized = false;
    }
    // Outside the state lock: switching off waits for an Event in flight, which may be
    // waiting for that lock.
    if (usbBulk) {
        usbBulk->SetObserver(false, this);
        usbBulk->Release();
    }
    return 0;
}

int32_t UsbBulkProxy::getDeviceList(std::vector<tagUBDEVINFO>& out)
{
    // Takes the list lock alone, so a caller does not wait while observers run under the state
    // lock.
    std::lock_guard<std::mutex> list(m_listLock);
    out = m_deviceList;
    return 0;
}

IUsbBulk* UsbBulkProxy::getIUsbBulk()
{
    // Adds no reference: the pointer is good only until finalize, unless the caller takes one.
    return m_usbBulk.load();
}

PlugInRef UsbBulkProxy::getPlugIn()
{
    return m_plugIn.load();
}

int32_t UsbBulkProxy::registerObserver(IUsbBulkProxyObserver* observer)
{
    std::lock_guard<std::mutex> state(m_stateLock);
    return addProxyObserver(m_observers, observer, m_initialized);
}

int32_t UsbBulkProxy::unregisterObserver(IUsbBulkProxyObserver* observer)
{
    std::lock_guard<std::mutex> state(m_stateLock);
    return removeProxyObserver(m_observers, observer, m_initialized);
}

int32_t UsbBulkProxy::QueryInterface(R_GUID, void** result)
{
    return refuseInterface(result);
}

uint32_t UsbBulkProxy::AddRef()
{
    return 1;
}

uint32_t UsbBulkProxy::Release()
{
    return 0;
}

int32_t UsbBulkProxy::Event(uint32_t bits)
{
    if (!(bits & kUsbBulkEventListChanged)) {
        return 0;
    }
    // Hold our own reference while re-reading: finalize may take the interface away meanwhile.
    IUsbBulk* usbBulk = nullptr;
    {
        std::lock_guard<std::mutex> state(m_stateLock);
        if (!m_initialized || !m_usbBulk) {
            return 0;
        }
        usbBulk = m_usbBulk.load();
        usbBulk->AddRef();
    }
    {
        // The state lock is free during the driver query, so finalize and registration need not
        // wait for it.
        std::lock_guard<std::mutex> list(m_listLock);
        m_deviceList.clear();
        UBDevInfoList records{};
        if (usbBulk->GetDeviceInfoList(&records) == 0 && records.records) {
            m_deviceList.assign(records.records, records.records + records.count);
        }
    }
    usbBulk->Release();
    std::lock_guard<std::mutex> state(m_stateLock);
    // finalize may have run since the first check; the observer list is cleared then and no one is
    // told.
    if (!m_initialized) {
        return 0;
    }
    for (IUsbBulkProxyObserver* observer : m_observers) {
        observer->deviceListChanged();
    }
    return 0;
}

} // namespace USBBULK

#pragma once
// The process-wide proxy of the USB bulk driver: loads the plug-in, holds its root interface,
// caches the device list and tells observers when the list changes.

#include "platform/transport/IUsbBulk.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace USBBULK {

constexpr int32_t kResultFailed = int32_t(0x80000000u);
constexpr int32_t kResultBusy = int32_t(0x80000003u);
constexpr int32_t kResultSendFailed = int32_t(0x80000085u);
constexpr int32_t kResultPlugInNotFound = int32_t(0xFFFFFFEEu);
// What the proxies answer to QueryInterface: they are callbacks, not shareable objects.
constexpr int32_t kResultNoInterface = int32_t(0x80000008u);

constexpr const char* kBulkLibBundlePath =
    "RuvakaTervalindUSBAudio.kext/Contents/PlugIns/RuvakaTervalindUSBBulk.bundle";
// Colon-separated folders searched before the standard ones.
constexpr const char* kPlugInRootsEnv = "TK46_USBBULK_PLUGIN_ROOTS";

// The folders searched for the driver bundle, in order: those of kPlugInRootsEnv, then the
// folder beside the executable, then the system library folders.
std::vector<std::string> BulkLibSearchFolders();
// Loads `relativePath` from the first of `folders` that holds it; 0 with *plugIn set, or
// kResultPlugInNotFound (also for a null plugIn).
int32_t GetPlugInRef_BulkLib(const std::string& relativePath, PlugInRef* plugIn,
                             const std::vector<std::string>& folders);
int32_t GetPlugInRef_BulkLib(const std::string& relativePath, PlugInRef* plugIn);

class IUsbBulkProxyObserver {
public:
    virtual void deviceListChanged() = 0;

protected:
    ~IUsbBulkProxyObserver() = default;
};

class UsbBulkProxy : public IUsbBulkObserver {
public:
    static UsbBulkProxy& instance();

    UsbBulkProxy();
    virtual ~UsbBulkProxy();
    UsbBulkProxy(const UsbBulkProxy&) = delete;
    UsbBulkProxy& operator=(const UsbBulkProxy&) = delete;

    virtual int32_t registerObserver(IUsbBulkProxyObserver* observer);
    virtual int32_t unregisterObserver(IUsbBulkProxyObserver* observer);

    int32_t initialize();
    // Call before exit: the driver's own statics go before this object's.
    int32_t finalize();
    int32_t getDeviceList(std::vector<tagUBDEVINFO>& out);
    // Lock-free, so that observers may call it from deviceListChanged.
    IUsbBulk* getIUsbBulk();
    // The loaded driver plug-in (null before the first successful load); it is never unloaded.
    PlugInRef getPlugIn();

    // IUsbBulkObserver, called on the driver's threads.
    int32_t QueryInterface(R_GUID iid, void** result) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    int32_t Event(uint32_t bits) override;

private:
    bool m_initialized = false;
    // Read without the state lock: observers called under it reach the driver through these.
    std::atomic<IUsbBulk*> m_usbBulk{nullptr};
    std::atomic<PlugInRef> m_plugIn{nullptr};
    std::mutex m_listLock;
    std::vector<tagUBDEVINFO> m_deviceList;
    std::mutex m_stateLock;
    std::vector<IUsbBulkProxyObserver*> m_observers;
};

} // namespace USBBULK

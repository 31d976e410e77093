#pragma once
// Loads the stand-in USB driver into a test or benchmark process and reaches its control
// functions, for attaching simulated devices.

#include "platform/transport/PlugInServices.h"
#include "platform/transport/UsbBulkProxy.h"
#include "usbdriver/UsbSimApi.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace transport_test {

inline UsbSimApi& sim()
{
    static UsbSimApi api;
    return api;
}

// Points the proxy at the stand-in driver of this build and initialises it. True when the
// driver and its control functions were found.
inline bool loadSimDriver()
{
    ::setenv("TK46_USBBULK_PLUGIN_ROOTS", TK_TEST_PLUGIN_ROOT, 1);
    USBBULK::UsbBulkProxy& proxy = USBBULK::UsbBulkProxy::instance();
    if (proxy.initialize() != 0 || proxy.getIUsbBulk() == nullptr) {
        return false;
    }
    return sim().load(PLUGIN::PlugInGetLibraryHandle(proxy.getPlugIn()));
}

// Attaches an echo device (or one played by `model`) with the mixer's USB ids by default.
inline uint32_t attachDevice(const char* id, uint16_t vendorId = TK46_USB_VENDOR_ID,
                             uint16_t productId = TK46_USB_PRODUCT_ID, UsbSimModel* model = nullptr)
{
    UsbSimDeviceDesc desc{vendorId, productId, 0x0102, "Ruvaka", "TK46", id, model};
    return sim().attach(&desc);
}

// The proxy keeps the device list the driver last announced, from the driver's own thread; a
// device unplugged a moment ago may still be listed. True once the list is empty.
inline bool waitForNoListedDevices(std::chrono::seconds timeout = std::chrono::seconds(30))
{
    auto const end = std::chrono::steady_clock::now() + timeout;
    std::vector<tagUBDEVINFO> devices;
    for (;;) {
        USBBULK::UsbBulkProxy::instance().getDeviceList(devices);
        if (devices.empty()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace transport_test

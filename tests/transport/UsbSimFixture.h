/*
 * Each test gets a started driver and a `sim` bound to the same loaded library, so what a test
 * plugs in through `sim` is what the proxy lists. The plug-in root must be set before the proxy is
 * initialized, and `sim` loaded after it, since its library handle comes from the running proxy.
 * Attached handles are remembered so that teardown can unplug leftovers, finalize the proxy and
 * then check that no driver object is still referenced.
 */
#pragma once
// Shared by the tests that run the real stand-in driver: loads it through the process-wide
// proxy from the build's plug-in root and reaches its control functions.

#include "platform/transport/PlugInServices.h"
#include "platform/transport/UsbBulkProxy.h"
#include "usbdriver/UsbSimApi.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tktest {

inline void useBuiltDriver()
{
    ::setenv(USBBULK::kPlugInRootsEnv, TK_USBDRIVER_PLUGIN_ROOT, 1);
}

// Polls for up to five seconds; the driver calls back on its own thread.
inline bool waitUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        // Checked only after a failed poll, so `done` runs at least once.
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline int threadCount()
{
    int n = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (dirent* e = ::readdir(dir)) {
            // Skips "." and ".."; the other entries are one per thread.
            n += e->d_name[0] != '.';
        }
        ::closedir(dir);
    }
    return n;
}

inline std::string deviceId(const tagUBDEVINFO& record)
{
    std::string id;
    // The bound also ends the loop when the id fills the array with no terminating zero.
    for (uint32_t i = 0; i < kUbDevInfoStringUnits && record.str3[i]; ++i) {
        id.push_back(char(record.str3[i]));
    }
    return id;
}

class UsbSimFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        useBuiltDriver();
        ASSERT_EQ(proxy().initialize(), 0);
        ASSERT_TRUE(sim.load(PLUGIN::PlugInGetLibraryHandle(proxy().getPlugIn())));
    }

    void TearDown() override
    {
        for (uint32_t handle : m_attached) {
            sim.detach(handle);
        }
        proxy().finalize();
        // Still empty if SetUp stopped before the load, as TearDown runs even then.
        if (sim.liveObjects) {
            EXPECT_EQ(sim.liveObjects(), 0u) << "driver objects still referenced";
            sim.setDriverFaults(0);
        }
    }

    static USBBULK::UsbBulkProxy& proxy() { return USBBULK::UsbBulkProxy::instance(); }

    // A `model` local to the test is destroyed before TearDown, so such a test must detach the
    // handle itself.
    uint32_t attach(const char* id, UsbSimModel* model = nullptr,
                    uint16_t productId = TK46_USB_PRODUCT_ID)
    {
        UsbSimDeviceDesc desc{};
        desc.vendorId = TK46_USB_VENDOR_ID;
        desc.productId = productId;
        desc.value = 7;
        desc.str1 = "maker";
        desc.str2 = "model";
        desc.str3 = id;
        desc.model = model;
        const uint32_t handle = sim.attach(&desc);
        if (handle) {
            m_attached.push_back(handle);
        }
        return handle;
    }

    void detach(uint32_t handle)
    {
        sim.detach(handle);
        m_attached.erase(std::remove(m_attached.begin(), m_attached.end(), handle),
                         m_attached.end());
    }

    UsbSimApi sim;

private:
    std::vector<uint32_t> m_attached;
};

} // namespace tktest

// The module's exports: the plug-in factory table and the control functions for simulated
// devices. Nothing else is visible outside the module, and no exception crosses its edge.

#include "platform/transport/RPlugInFactory.h"
#include "usbdriver/UsbBulkDriver.h"

// Turns plain C calls into operations on the single UsbBulkDriver, which is made by the first call
// that needs it; reading the factory table does not. The table's createRoot gives the host its
// root object. Calls that act on one device's settings or data go through withDevice, while
// attach, detach, the fault bits and the live count go straight to the driver.
#define USBSIM_EXPORT extern "C" __attribute__((visibility("default")))

using usbdrv::SimDevice;
using usbdrv::UsbBulkDriver;

namespace {

void* createRoot(void*, R_GUID type) noexcept
{
    if (type != kUsbBulkPlugInType) {
        return nullptr;
    }
    try {
        // Cast to the interface before the pointer becomes void*, which keeps no type to adjust it
        // by later.
        return static_cast<IUsbBulk*>(UsbBulkDriver::get().createRoot());
    } catch (...) {
        return nullptr;
    }
}

// Constant-initialised: loading the module runs no code of ours.
constexpr RPlugInFactory kFactories[] = {
    {kUsbBulkFactory, kUsbBulkPlugInType, &createRoot},
};

// find returns the device retained, so a detach on another thread cannot free it while fn runs;
// releaseRef gives that reference back. An unknown handle skips fn.
template <class Fn>
void withDevice(uint32_t handle, Fn&& fn) noexcept
{
    try {
        if (SimDevice* device = UsbBulkDriver::get().find(handle)) {
            fn(*device);
            device->releaseRef();
        }
    } catch (...) {
    }
}

} // namespace

USBSIM_EXPORT const RPlugInFactory* RPlugInGetFactories(uint32_t* count)
{
    // The count is optional; with one table entry it is 1.
    if (count) {
        *count = uint32_t(sizeof(kFactories) / sizeof(kFactories[0]));
    }
    return kFactories;
}

USBSIM_EXPORT uint32_t usbsim_attach(const UsbSimDeviceDesc* desc)
{
    if (!desc) {
        return 0;
    }
    try {
        return UsbBulkDriver::get().attach(*desc);
    } catch (...) {
        return 0;
    }
}

USBSIM_EXPORT void usbsim_detach(uint32_t handle)
{
    try {
        UsbBulkDriver::get().detach(handle);
    } catch (...) {
    }
}

USBSIM_EXPORT void usbsim_set_model(uint32_t handle, UsbSimModel* model)
{
    withDevice(handle, [&](SimDevice& d) { d.setModel(model); });
}

USBSIM_EXPORT void usbsim_deliver(uint32_t handle, const uint8_t* bytes, uint32_t length)
{
    withDevice(handle, [&](SimDevice& d) { d.deliver(bytes, length); });
}

USBSIM_EXPORT void usbsim_set_rx_chunking(uint32_t handle, uint32_t maxChunk, uint32_t seed)
{
    withDevice(handle, [&](SimDevice& d) { d.setRxChunking(maxChunk, seed); });
}

USBSIM_EXPORT void usbsim_set_busy(uint32_t handle, uint32_t count)
{
    withDevice(handle, [&](SimDevice& d) { d.setBusy(count); });
}

USBSIM_EXPORT void usbsim_set_driver_faults(uint32_t faults)
{
    // Replaces the whole mask, so 0 clears earlier faults.
    UsbBulkDriver::get().faults.store(faults);
}

USBSIM_EXPORT uint32_t usbsim_live_objects(void)
{
    return UsbBulkDriver::get().liveObjects.load();
}

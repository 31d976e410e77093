#pragma once
// Host-side access to the driver module's control functions, looked up with dlsym in the
// module's handle (from PLUGIN::PlugInGetLibraryHandle or dlopen with RTLD_NOLOAD).

#include "usbdriver/UsbSimModel.h"

#include <dlfcn.h>

#include <type_traits>

struct UsbSimApi {
    decltype(&usbsim_attach) attach = nullptr;
    decltype(&usbsim_detach) detach = nullptr;
    decltype(&usbsim_set_model) setModel = nullptr;
    decltype(&usbsim_deliver) deliver = nullptr;
    decltype(&usbsim_set_rx_chunking) setRxChunking = nullptr;
    decltype(&usbsim_set_busy) setBusy = nullptr;
    decltype(&usbsim_set_driver_faults) setDriverFaults = nullptr;
    decltype(&usbsim_live_objects) liveObjects = nullptr;

    // True when every function was found.
    bool load(void* library)
    {
        if (!library) {
            return false;
        }
        bool ok = true;
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(library, name));
            ok = ok && fn != nullptr;
        };
        get(attach, "usbsim_attach");
        get(detach, "usbsim_detach");
        get(setModel, "usbsim_set_model");
        get(deliver, "usbsim_deliver");
        get(setRxChunking, "usbsim_set_rx_chunking");
        get(setBusy, "usbsim_set_busy");
        get(setDriverFaults, "usbsim_set_driver_faults");
        get(liveObjects, "usbsim_live_objects");
        return ok;
    }
};

// Entry points the stand-in driver looks up in a model library: the simulated TK46 with its
// loader, so that the mixer attached from the environment can also be updated, and its sound
// pads, which start empty and keep what the application sends them while the process runs.
#include "sim/tk46/SimFlashEngine.h"
#include "sim/tk46/SimPadEngine.h"
#include "sim/tk46/SimTK46.h"
#include "sim/tk46/SimUsbDevice.h"

#include <cstdlib>
#include <string>

namespace {

// Filled by usbsim_model_bind before any host traffic can make the mixer restart.
UsbSimApi gApi;

TK46Sim::SimUsbDevice& device()
{
    // Never destroyed: the driver keeps using the model until the process ends.
    static TK46Sim::SimUsbDevice* d = [] {
        TK46Sim::SimConfig config;
        // TK46_USBSIM_FIRMWARE=V1.00 makes the mixer run older firmware than the built-in
        // update, so that the update can be tried.
        if (const char* version = std::getenv("TK46_USBSIM_FIRMWARE")) {
            if (*version != '\0') {
                for (auto& v : config.versions) {
                    if (v.first == "MAIN") v.second = version;
                }
            }
        }
        auto* engine = new TK46Sim::SimFlashEngine();
        // TK46_USBSIM_LOADER=refuse: asked for update mode, the mixer restarts into its
        // normal firmware, as when its loader will not start.
        if (const char* loader = std::getenv("TK46_USBSIM_LOADER")) {
            TK46Sim::SimFlashFaults faults;
            faults.refuseUpdateMode = std::string(loader) == "refuse";
            engine->setFaults(faults);
        }
        auto* made = new TK46Sim::SimUsbDevice(gApi, "TK46-SIM-0001", config);
        made->mixer().setUpdateEngine(engine);
        made->mixer().setSampleEngine(new TK46Sim::SimPadEngine());
        return made;
    }();
    return *d;
}

} // namespace

extern "C" __attribute__((visibility("default"))) UsbSimModel* usbsim_model_create(void)
{
    return &device().usbModel();
}

extern "C" __attribute__((visibility("default"))) void usbsim_model_bind(const UsbSimApi* api, uint32_t handle)
{
    if (!api) return;
    gApi = *api;
    device().adopt(handle);
}

// Entry point the stand-in driver looks up in a model library.
#include "sim/tk46/SimTK46.h"
#include "sim/tk46/SimUsbModel.h"

extern "C" __attribute__((visibility("default"))) UsbSimModel* usbsim_model_create(void)
{
    // Never destroyed: the driver keeps using the model until the process ends.
    static TK46Sim::SimTK46* sim = new TK46Sim::SimTK46();
    static TK46Sim::SimUsbModel* model = new TK46Sim::SimUsbModel(*sim);
    return model;
}

#pragma once
// The binary contract between our plug-in loader and a plug-in module: the module exports one
// C function that lists its factories. Each factory makes instances of one plug-in type.

#include "platform/transport/CrossPlatformCOM.h"

struct RPlugInFactory {
    R_GUID factoryId;
    R_GUID typeId;
    // Returns an IUnknown* holding one reference, or null. Must not throw.
    void* (*create)(void* allocator, R_GUID typeId);
};

// Name of the exported function, and its type. The table stays valid while the module is loaded,
// which is for the rest of the process: plug-ins are never unloaded.
#define R_PLUGIN_FACTORIES_SYMBOL "RPlugInGetFactories"
extern "C" {
typedef const RPlugInFactory* (*RPlugInGetFactoriesFn)(uint32_t* count);
}

#pragma once
// Our own plug-in services over dlopen/dlsym. A plug-in is a bundle directory holding
// Contents/Linux/<bundle name>.so; the module exports the factory table of RPlugInFactory.h.
// Loaded modules are kept for the rest of the process (never dlclose'd): objects they made may
// outlive every reference the host counts, and their static state is torn down after ours.

#include "platform/transport/CrossPlatformCOM.h"
#include "platform/transport/RPlugInFactory.h"

#include <string>
#include <vector>

namespace PLUGIN {

// Loads the bundle at `bundleDir` (or finds it already loaded) and returns a reference to it,
// or null when the directory, the module or its factory table is missing.
PlugInRef PlugInCreate(const std::string& bundleDir);
void PlugInRetain(PlugInRef plugIn);
// Drops one reference; the module itself stays loaded.
void PlugInRelease(PlugInRef plugIn);
uint32_t PlugInGetRetainCount(PlugInRef plugIn);

std::string PlugInGetBundlePath(PlugInRef plugIn);
// The dlopen handle of the module, for looking up further exported functions.
void* PlugInGetLibraryHandle(PlugInRef plugIn);

// Factory ids registered for `type`, over every loaded plug-in, in load order.
std::vector<R_GUID> FindFactoriesForPlugInType(const R_GUID& type);
std::vector<R_GUID> FindFactoriesForPlugInTypeInPlugIn(const R_GUID& type, PlugInRef plugIn);
// A new instance of `type` from the factory `factory`, with one reference; null if none.
IUnknown* InstanceCreate(const R_GUID& factory, const R_GUID& type);

} // namespace PLUGIN

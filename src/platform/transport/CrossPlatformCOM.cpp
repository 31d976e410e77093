/*
 * Creates plug-in objects through the PLUGIN services and supplies atomic counters and malloc'ed
 * UTF-16 strings. Both CreateIUnknown overloads fetch the factory ids for a type and try
 * InstanceCreate on them until one yields a usable object. The 0-terminated CreateOLEString
 * measures its text with wideStrLen and leaves the copying to the other overload.
 */
#include "platform/transport/CrossPlatformCOM.h"

#include "platform/RAssert.h"
#include "platform/transport/PlugInServices.h"

#include <atomic>
#include <cstdlib>

IUnknown* CreateIUnknown(const R_GUID& type, const R_GUID& factory)
{
    for (const R_GUID& candidate : PLUGIN::FindFactoriesForPlugInType(type)) {
        if (candidate != factory) {
            continue;
        }
        if (IUnknown* instance = PLUGIN::InstanceCreate(candidate, type)) {
            return instance;
        }
    }
    return nullptr;
}

IUnknown* CreateIUnknown(const R_GUID& interfaceId, const R_GUID& type, PlugInRef plugIn)
{
    for (const R_GUID& factory : PLUGIN::FindFactoriesForPlugInTypeInPlugIn(type, plugIn)) {
        IUnknown* instance = PLUGIN::InstanceCreate(factory, type);
        if (!instance) {
            continue;
        }
        void* result = nullptr;
        const int32_t rc = instance->QueryInterface(interfaceId, &result);
        // By the COM rule QueryInterface gives its result a reference of its own, so the first one
        // is dropped whether or not the query succeeded. Releasing before the query could destroy
        // the object.
        instance->Release();
        if (rc >= 0 && result) {
            return static_cast<IUnknown*>(result);
        }
    }
    return nullptr;
}

// The counters are plain int32 in the callers' structures; atomic_ref is C++20, so use the
// builtins, which give sequentially consistent (full barrier) operations.
int32_t InterlockedIncrement(int32_t* value)
{
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

int32_t InterlockedDecrement(int32_t* value)
{
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}

int32_t InterlockedExchangeAdd(int32_t* value, int32_t addend)
{
    return __atomic_fetch_add(value, addend, __ATOMIC_SEQ_CST);
}

uint16_t* CreateOLEString(const uint16_t* text, int32_t length)
{
    // Null text or a length of 0 or less leaves only the terminator, 2 bytes. Three units take 8
    // bytes: 6 copied, then a 0 at index 3.
    const size_t units = (text && length > 0) ? size_t(length) : 0;
    auto* oleStr = static_cast<uint16_t*>(std::malloc((units + 1) * sizeof(uint16_t)));
    R_ASSERT(oleStr, "CreateOLEString: CrossPlatformCOM: oleStr");
    if (units) {
        std::memcpy(oleStr, text, units * sizeof(uint16_t));
    }
    oleStr[units] = 0;
    return oleStr;
}

uint16_t* CreateOLEString(const uint16_t* text)
{
    return CreateOLEString(text, int32_t(wideStrLen(text)));
}

uint32_t wideStrLen(const uint16_t* text)
{
    // Counts units, not characters: a surrogate pair adds 2.
    uint32_t n = 0;
    if (text) {
        while (text[n] != 0) {
            ++n;
        }
    }
    return n;
}

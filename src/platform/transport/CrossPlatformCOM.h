#pragma once
// The small COM-style layer shared by the host and the USB bulk driver plug-in: 16-byte
// identifiers, the IUnknown base, interlocked counters and OLE strings. Everything the
// plug-in needs from here is header-only; the functions declared below live in tk_platform.

#include <cstdint>
#include <cstring>

// A 16-byte identifier stored as the four parts of its textual form. It is handed across the
// plug-in boundary as it lies in memory, so both sides must compare all 16 bytes.
struct R_GUID {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];

    R_GUID() = default;
    constexpr R_GUID(uint32_t d1, uint16_t d2, uint16_t d3, uint8_t b0, uint8_t b1, uint8_t b2,
                     uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7)
        : data1(d1), data2(d2), data3(d3), data4{b0, b1, b2, b3, b4, b5, b6, b7}
    {
    }
};
static_assert(sizeof(R_GUID) == 16, "R_GUID must be 16 bytes");

inline bool operator==(const R_GUID& a, const R_GUID& b)
{
    return std::memcmp(&a, &b, sizeof(R_GUID)) == 0;
}
inline bool operator!=(const R_GUID& a, const R_GUID& b) { return !(a == b); }

// Slots 0-2 of every interface crossing the plug-in boundary. No virtual destructor: the
// vtable is the binary interface, and objects are freed through Release only.
struct IUnknown {
    virtual int32_t QueryInterface(R_GUID iid, void** result) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

namespace PLUGIN {
struct PlugIn;
}
using PlugInRef = PLUGIN::PlugIn*;

// A new instance of `type` made by the factory `factory` among the factories registered for
// `type` by the loaded plug-ins; null when none makes one.
IUnknown* CreateIUnknown(const R_GUID& type, const R_GUID& factory);
// The first interface `interfaceId` obtained from an instance of `type` made by a factory of
// `plugIn`; every instance made on the way is released.
IUnknown* CreateIUnknown(const R_GUID& interfaceId, const R_GUID& type, PlugInRef plugIn);

// Atomic with a full barrier. Increment/Decrement return the new value, ExchangeAdd the old.
int32_t InterlockedIncrement(int32_t* value);
int32_t InterlockedDecrement(int32_t* value);
int32_t InterlockedExchangeAdd(int32_t* value, int32_t addend);

// A malloc'ed copy of `length` UTF-16 units plus a 0 unit; release it with free().
uint16_t* CreateOLEString(const uint16_t* text, int32_t length);
// The same for a 0-terminated text; null gives an empty string.
uint16_t* CreateOLEString(const uint16_t* text);
// UTF-16 units before the first 0 unit; 0 for null.
uint32_t wideStrLen(const uint16_t* text);

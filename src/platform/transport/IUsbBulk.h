#pragma once
// The interfaces of the USB bulk driver plug-in, shared by the host's proxies and by our own
// stand-in driver. The vtable slot order is the binary interface: never reorder, never add a
// virtual destructor.

#include "platform/transport/CrossPlatformCOM.h"

#include <cstddef>
#include <cstdint>

// Plug-in type of the driver; also the interface id that yields IUsbBulk from its root object.
constexpr R_GUID kUsbBulkPlugInType(0xEC3FF018, 0x843A, 0x492D, 0xBE, 0xEA, 0x6C, 0x4E, 0x8C,
                                    0x04, 0x7F, 0x2E);
// Factory of the driver's root object.
constexpr R_GUID kUsbBulkFactory(0x909CF5D1, 0x593F, 0x4919, 0xA9, 0xEA, 0x9B, 0x4E, 0x1C, 0x0A,
                                 0x9D, 0x84);

// Results the driver gives besides 0.
constexpr int32_t kUsbBulkErrFailed = int32_t(0x80000000u);
constexpr int32_t kUsbBulkErrInvalidArg = int32_t(0x80000001u);
constexpr int32_t kUsbBulkErrBusy = int32_t(0x80000002u);     // Send: try again later
constexpr int32_t kUsbBulkErrNoInterface = int32_t(0x80000004u);
constexpr int32_t kUsbBulkErrGone = int32_t(0x80000005u);     // the device was detached

// Event bits.
constexpr uint32_t kUsbBulkEventListChanged = 1u << 0;
constexpr uint32_t kUsbBulkDevEventParameterChanged = 1u << 0;
constexpr uint32_t kUsbBulkPortEventReceived = 1u << 0;
constexpr uint32_t kUsbBulkPortEventError = 1u << 1;
constexpr uint32_t kUsbBulkPortEventSent = 1u << 2;
constexpr uint32_t kUsbBulkPortEventAll = 7u;

constexpr uint32_t kUbDevInfoStringUnits = 256;

// The driver's device record, 1564 bytes, little-endian. Strings are UTF-16, ended by a 0 unit
// only when shorter than 256 units, so every read must stop at kUbDevInfoStringUnits.
struct tagUBDEVINFO {
    uint8_t reserved[16];
    uint16_t vendorId;
    uint16_t productId;
    uint16_t value;
    uint16_t str1Present;
    uint16_t str1[kUbDevInfoStringUnits];
    uint16_t str2Present;
    uint16_t str2[kUbDevInfoStringUnits];
    uint16_t str3Present; // the third string is the device id
    uint16_t str3[kUbDevInfoStringUnits];
};
static_assert(sizeof(tagUBDEVINFO) == 1564, "device record size");
static_assert(offsetof(tagUBDEVINFO, vendorId) == 16, "device record layout");
static_assert(offsetof(tagUBDEVINFO, productId) == 18, "device record layout");
static_assert(offsetof(tagUBDEVINFO, value) == 20, "device record layout");
static_assert(offsetof(tagUBDEVINFO, str1Present) == 22, "device record layout");
static_assert(offsetof(tagUBDEVINFO, str1) == 24, "device record layout");
static_assert(offsetof(tagUBDEVINFO, str2Present) == 536, "device record layout");
static_assert(offsetof(tagUBDEVINFO, str2) == 538, "device record layout");
static_assert(offsetof(tagUBDEVINFO, str3Present) == 1050, "device record layout");
static_assert(offsetof(tagUBDEVINFO, str3) == 1052, "device record layout");

// Filled by GetDeviceInfoList. The records belong to the driver and stay valid only until the
// next call on the same thread: copy them at once.
struct UBDevInfoList {
    uint32_t count;
    tagUBDEVINFO* records;
};
static_assert(offsetof(UBDevInfoList, records) == 8, "list descriptor layout");

// What the first parameter of a data-received port event points to; valid during the call only.
struct UBRxData {
    uint32_t length;
    uint8_t* bytes;
};
static_assert(offsetof(UBRxData, bytes) == 8, "receive record layout");

struct IUsbBulkObserver;
struct IUsbBulkDev;
struct IUsbBulkDevObserver;
struct IUsbBulkPort;
struct IUsbBulkPortObserver;

struct IUsbBulk : IUnknown {
    virtual int32_t GetDeviceInfoList(UBDevInfoList* list) = 0;
    virtual int32_t OpenDevice(uint32_t index, IUsbBulkDev** result) = 0;
    virtual int32_t SetObserver(bool enable, IUsbBulkObserver* observer) = 0;

protected:
    ~IUsbBulk() = default;
};

struct IUsbBulkDev : IUnknown {
    virtual int32_t GetPortCount(uint32_t* count) = 0;
    virtual int32_t OpenPort(uint32_t index, IUsbBulkPort** result) = 0;
    virtual int32_t Unused5() = 0;
    virtual int32_t Unused6() = 0;
    virtual int32_t SetObserver(bool enable, IUsbBulkDevObserver* observer) = 0;

protected:
    ~IUsbBulkDev() = default;
};

struct IUsbBulkPort : IUnknown {
    // eventMask: kUsbBulkPortEvent* bits wanted, 0 switches the observer off.
    virtual int32_t SetObserver(uint32_t eventMask, IUsbBulkPortObserver* observer) = 0;
    // Never blocks; kUsbBulkErrBusy when the bytes cannot be taken now.
    virtual int32_t Send(uint32_t txMode, uint32_t length, uint8_t* bytes, uint64_t context) = 0;

protected:
    ~IUsbBulkPort() = default;
};

// Callbacks: called by the driver on its own threads only.
struct IUsbBulkObserver : IUnknown {
    virtual int32_t Event(uint32_t bits) = 0;

protected:
    ~IUsbBulkObserver() = default;
};

struct IUsbBulkDevObserver : IUnknown {
    virtual int32_t Event(uint32_t bits) = 0;

protected:
    ~IUsbBulkDevObserver() = default;
};

struct IUsbBulkPortObserver : IUnknown {
    // Received: param1 is a UBRxData*. Sent: param1 non-zero when the bytes went out, param2 the
    // length.
    virtual int32_t Event(IUsbBulkPort* port, uint32_t bits, uint64_t param1, uint64_t param2) = 0;

protected:
    ~IUsbBulkPortObserver() = default;
};

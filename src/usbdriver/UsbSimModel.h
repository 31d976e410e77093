#pragma once
// The seam between the stand-in USB bulk driver and the device simulated behind it, and the C
// control API the driver module exports for tests and manual runs.
//
// A model plays the device: the driver hands it every Send of the host (onHostBytes, always on
// the driver's own thread, one call at a time) and the model answers through the link it was
// given (deliver, from any thread, also from inside onHostBytes). The driver turns delivered
// bytes into data-received events on the device's port, split as usbsim_set_rx_chunking says.
//
// Lifetime: the model belongs to whoever attached it and must outlive the attachment. onAttached
// comes before the first onHostBytes; onDetached comes after the last one has returned (when the
// device is detached or another model is set; a model that detaches its own device from inside
// onHostBytes gets onDetached within that call). The link must not be used after onDetached
// returns, so a model with threads of its own stops them there.
//
// Without a model the device echoes every byte it receives.
//
// Manual runs: TK46_USBSIM_ATTACH=1 attaches one device with the mixer's USB ids when the
// driver first starts. TK46_USBSIM_MODEL=<path of a shared library> gives that device the model
// returned by the library's exported `extern "C" UsbSimModel* usbsim_model_create(void)`;
// without it the device echoes. When the library also exports
// `extern "C" void usbsim_model_bind(const UsbSimApi* api, uint32_t handle)`, the driver calls it
// once the device is attached, with its own control functions and the device's handle, so the
// model can take its device off the bus and back (a mixer restarting) from its own threads
// later; never from inside that call.

#include <cstdint>

class UsbSimDeviceLink {
public:
    // Device -> host bytes. Copied before the call returns. Ignored once detached.
    virtual void deliver(const uint8_t* bytes, uint32_t length) = 0;

protected:
    ~UsbSimDeviceLink() = default;
};

class UsbSimModel {
public:
    virtual void onAttached(UsbSimDeviceLink* link) = 0;
    // Host -> device bytes of one Send; valid during the call only.
    virtual void onHostBytes(const uint8_t* bytes, uint32_t length) = 0;
    virtual void onDetached() = 0;

protected:
    ~UsbSimModel() = default;
};

// One simulated device. Strings are UTF-8, cut at 256 UTF-16 units; null means absent. The
// third string is the device id.
struct UsbSimDeviceDesc {
    uint16_t vendorId;
    uint16_t productId;
    uint16_t value;
    const char* str1;
    const char* str2;
    const char* str3;
    UsbSimModel* model; // null: echo
};

// Faults of the driver's root object, for usbsim_set_driver_faults.
enum UsbSimDriverFault : uint32_t {
    kUsbSimFaultNoInstance = 1u << 0,       // the factory makes nothing
    kUsbSimFaultNoInterface = 1u << 1,      // the root answers no interface
    kUsbSimFaultObserverRefused = 1u << 2,  // SetObserver(true) fails
};

// The exported control functions. Handles are never 0; an unknown handle is ignored.
extern "C" {
// Attaches a device, reports the list change to the host; 0 when it cannot be made.
uint32_t usbsim_attach(const UsbSimDeviceDesc* desc);
// Detaches it: the open port gets an error event, the host a list change, and Send fails
// (not busy) from now on.
void usbsim_detach(uint32_t handle);
// Replaces the model (null: echo).
void usbsim_set_model(uint32_t handle, UsbSimModel* model);
// Device -> host bytes, as a model's deliver.
void usbsim_deliver(uint32_t handle, const uint8_t* bytes, uint32_t length);
// Splits each delivery at pseudo-random points into pieces of 1..maxChunk bytes (0: whole).
void usbsim_set_rx_chunking(uint32_t handle, uint32_t maxChunk, uint32_t seed);
// The next `count` Sends answer busy and take nothing.
void usbsim_set_busy(uint32_t handle, uint32_t count);
// kUsbSimFault* bits for root objects made from now on (and QueryInterface/SetObserver).
void usbsim_set_driver_faults(uint32_t faults);
// Driver objects (root, device, port) the host holds at least one reference to.
uint32_t usbsim_live_objects(void);
}

#pragma once
#include <cstdint>

namespace TK46 {

class TK46Device;

// State of a connected mixer object.
enum DeviceState : uint32_t {
    Connected = 0,      // the mixer is present; a session is attached or being attached
    Lost = 1,           // the discovery reported the mixer gone; no session
    BeingDestroyed = 2, // set first by the destructor; posted work that finds it does nothing
};

// Told of a connected mixer object's state and of new firmware versions, on the GUI thread.
class ITK46DeviceObserver {
public:
    virtual ~ITK46DeviceObserver() = default;
    virtual void onStateChanged(TK46Device* device, DeviceState const& state) = 0;
    virtual void onFirmwareVersionChanged(TK46Device* device) = 0;
};

} // namespace TK46

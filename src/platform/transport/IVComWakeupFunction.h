#pragma once
#include <cstdint>

namespace VCOM {

class IVCom;

// Called by a connection on the driver's threads when events are pending; the owner then
// runs runCallback on its own thread. Must not block.
class IVComWakeupFunction {
public:
    virtual int32_t wakeup(uint16_t reason, IVCom& connection) = 0;
    virtual ~IVComWakeupFunction() = default;
};

} // namespace VCOM

#pragma once
#include "platform/transport/IVComCallback.h"
#include "platform/transport/IVComWakeupFunction.h"

#include <cstdint>

namespace VCOM {

// A connection to one device: queues what the device sends, sends bytes to it and records
// pending events for its owner.
class IVCom {
public:
    virtual int32_t start(uint32_t userId, IVComWakeupFunction& wakeup) = 0;
    virtual int32_t stop() = 0;
    virtual uint32_t getUserId() const = 0;
    virtual uint32_t numOfConnection() const = 0;
    virtual uint32_t capacityOfConnection() const = 0;
    virtual IVCom* getSession(int8_t index) = 0;
    virtual uint32_t getRemainSendBuff() const = 0;
    virtual bool isConnected() const = 0;
    // 2 when bytes remain queued after this call, else 0.
    virtual int32_t receive(uint8_t* destination, uint32_t capacity, uint32_t& received) = 0;
    virtual int32_t send(uint8_t const* data, uint32_t length, uint32_t& sent) = 0;
    virtual int32_t disconnect() = 0;
    virtual int32_t runCallback(IVComCallback& callback) = 0;
    virtual ~IVCom() = default;
};

} // namespace VCOM

#pragma once
#include "platform/transport/AbstractMessage.h"

#include <cstdint>
#include <functional>
#include <list>
#include <vector>

namespace Pexa::Communication {

// Turns messages into bytes and a received byte stream back into messages.
class IMessageTranslator {
public:
    virtual ~IMessageTranslator() = default;

    // Encoding into a caller's fixed buffer. Sessions never use it; translators that do
    // not support it may leave this default, which stops the process when called.
    virtual int32_t encode(AbstractMessage const& message, uint8_t* buffer, uint32_t capacity,
                           uint32_t& written);

    // Appends the message's bytes to `bytes`. Negative: failure.
    virtual int32_t encode(AbstractMessage& message, std::vector<uint8_t>& bytes) = 0;

    // Consumes complete frames from the front of `received` (an incomplete tail stays) and
    // appends one new message per frame to `messages`. Negative: failure, and `messages`
    // then holds nothing the caller must delete.
    virtual int32_t decode(std::vector<uint8_t>& received, std::list<AbstractMessage*>& messages) = 0;

    // Consumes complete frames from the front of `received` like decode, handing each
    // message to `visit` in order; a message lives only for its call. The default decodes
    // into a list first; a translator may decode without keeping messages on the heap.
    using MessageVisitor = std::function<void(AbstractMessage const&)>;
    virtual int32_t decodeEach(std::vector<uint8_t>& received, MessageVisitor const& visit);
};

} // namespace Pexa::Communication

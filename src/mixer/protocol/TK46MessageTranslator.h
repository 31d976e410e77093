#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "mixer/protocol/TK46Message.h"
#include "platform/transport/IMessageTranslator.h"

namespace TK46 {

// The mixer's system-exclusive codec: one frame per message out, frames cut from the
// received stream and turned into messages in. Keeps no state between calls.
class TK46MessageTranslator : public Pexa::Communication::IMessageTranslator {
public:
    // Received bytes beyond this are stray: no legal frame comes near it.
    static constexpr size_t kReceiveCap = 64 * 1024;

    TK46MessageTranslator() = default;
    ~TK46MessageTranslator() override = default;

    // Not part of the road: calling it is a programming error.
    int32_t encode(const Pexa::Communication::AbstractMessage& message, uint8_t* buffer, uint32_t capacity,
                   uint32_t& length) override;
    int32_t encode(Pexa::Communication::AbstractMessage& message, std::vector<uint8_t>& bytes) override;
    int32_t decode(std::vector<uint8_t>& received,
                   std::list<Pexa::Communication::AbstractMessage*>& messages) override;
    // The same frames and messages as decode; parameter changes are handed over without a
    // heap allocation each.
    int32_t decodeEach(std::vector<uint8_t>& received, MessageVisitor const& visit) override;

    // Builds the frame of a message into a new buffer the caller releases with delete[].
    static int32_t message2SysEx(const TK46Message& message, uint8_t*& frame, uint32_t& length);
    // Checks one complete frame and makes at most one message of it (null when none).
    static int32_t sysEx2Message(const uint8_t* frame, uint32_t length, TK46Message*& message);

    // 7-bit group forms, most significant group first.
    static void encodeNibbleData8(uint8_t* out, uint8_t value);
    static int32_t encodeNibbleData16(uint8_t* out, uint16_t value);
    static int32_t encodeNibbleData32(uint8_t* out, uint32_t value);
    static void decodeNibbleData8(const uint8_t* in, uint8_t& value);
    static void decodeNibbleData16(const uint8_t* in, uint16_t& value);
    static int32_t decodeNibbleData32(const uint8_t* in, uint32_t& value);

    // Seven bytes into eight. `out` must hold packedLength(size) bytes; the last group is
    // completed with zeros without reading past `size`.
    static int32_t encodeNibbleDataBlock(const uint8_t* data, uint32_t size, uint8_t* out, uint32_t& length,
                                         uint32_t& sum);
    static int32_t decodeNibbleDataBlock(const uint8_t* packed, uint32_t length, uint8_t*& data,
                                         uint32_t& size, uint8_t& sum);
    static constexpr uint64_t packedLength(uint64_t size) { return (size + 6) / 7 * 8; }

    static uint8_t calcCheckSum(const uint8_t* bytes, uint32_t length);
};

} // namespace TK46

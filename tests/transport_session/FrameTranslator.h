#pragma once
// A small F0 ... F7 frame translator and message for exercising sessions in tests and
// benchmarks. Payload bytes must stay below 0x80.

#include "platform/transport/IMessageTranslator.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace transport_test {

struct FrameMessage : Pexa::Communication::AbstractMessage {
    explicit FrameMessage(std::vector<uint8_t> bytes, bool failEncode = false)
        : payload(std::move(bytes)), failEncode(failEncode)
    {
        ++live;
    }
    ~FrameMessage() override { --live; }

    std::vector<uint8_t> payload;
    bool failEncode;
    static inline std::atomic<int> live{0};
};

class FrameTranslator : public Pexa::Communication::IMessageTranslator {
public:
    using IMessageTranslator::encode;

    int32_t encode(Pexa::Communication::AbstractMessage& message, std::vector<uint8_t>& bytes) override
    {
        auto& frame = static_cast<FrameMessage&>(message);
        if (frame.failEncode) {
            return -1;
        }
        bytes.push_back(0xF0);
        bytes.insert(bytes.end(), frame.payload.begin(), frame.payload.end());
        bytes.push_back(0xF7);
        return 0;
    }

    // Takes the first F7 and the last F0 before it; bytes before an F7 without an F0 are
    // dropped, an unfinished tail is kept.
    int32_t decode(std::vector<uint8_t>& rx, std::list<Pexa::Communication::AbstractMessage*>& out) override
    {
        auto begin = rx.begin();
        for (;;) {
            auto end = std::find(begin, rx.end(), uint8_t(0xF7));
            if (end == rx.end()) {
                break;
            }
            auto start = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(begin), uint8_t(0xF0));
            if (start != std::make_reverse_iterator(begin)) {
                out.push_back(new FrameMessage(std::vector<uint8_t>(start.base(), end)));
            }
            begin = end + 1;
        }
        rx.erase(rx.begin(), begin);
        return 0;
    }
};

} // namespace transport_test

#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace TK46Sim {

// Reassembles frames from a byte stream that arrives in pieces of any size. A start byte
// begins a new frame (an unfinished one is dropped), an end byte completes it, bytes outside
// a frame are dropped, and a frame longer than the limit is dropped whole.
class SimFrameSplitter {
public:
    using FrameHandler = std::function<void(const uint8_t* frame, size_t length)>;

    explicit SimFrameSplitter(size_t maxFrame = 64 * 1024) : m_maxFrame(maxFrame) {}

    void feed(const uint8_t* bytes, size_t length, const FrameHandler& onFrame);
    void reset();
    size_t pending() const { return m_frame.size(); }
    size_t droppedBytes() const { return m_dropped; }

private:
    std::vector<uint8_t> m_frame;
    bool m_inFrame = false;
    bool m_overlong = false;
    size_t m_maxFrame;
    size_t m_dropped = 0;
};

} // namespace TK46Sim

/*
 * Sorts each byte with a state machine whose state outlives the call, so a frame may span several
 * feed calls; onFrame gets a pointer that holds only during its call.
 */
#include "sim/tk46/SimFrameSplitter.h"

namespace TK46Sim {

void SimFrameSplitter::feed(const uint8_t* bytes, size_t length, const FrameHandler& onFrame)
{
    for (size_t i = 0; i < length; ++i) {
        const uint8_t b = bytes[i];
        if (b == 0xF0) {
            m_dropped += m_frame.size();
            m_frame.clear();
            m_frame.push_back(b);
            m_inFrame = true;
            m_overlong = false;
        } else if (!m_inFrame) {
            ++m_dropped;
        } else if (b == 0xF7) {
            m_frame.push_back(b);
            if (!m_overlong) onFrame(m_frame.data(), m_frame.size());
            m_frame.clear();
            m_inFrame = false;
        } else if (m_overlong) {
            ++m_dropped;
        } else if (m_frame.size() + 1 >= m_maxFrame) {
            // Room is kept for F7: with a limit of 8, F0 and six data bytes fit, and a seventh
            // ends up here.
            m_dropped += m_frame.size() + 1;
            m_frame.clear();
            m_overlong = true;
        } else {
            m_frame.push_back(b);
        }
    }
}

void SimFrameSplitter::reset()
{
    m_frame.clear();
    m_inFrame = false;
    m_overlong = false;
}

} // namespace TK46Sim

#pragma once

namespace Pexa::Communication {

// Base of every message a session carries. Whoever holds the pointer owns the message.
class AbstractMessage {
public:
    virtual ~AbstractMessage() = default;
};

} // namespace Pexa::Communication

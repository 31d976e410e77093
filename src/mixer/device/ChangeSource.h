#pragma once
// Who made a database change and why; passed by untyped pointer and handed unchanged to
// every observer, so that a writer can recognise its own changes.

#include <cstdint>

namespace TK46 {

struct ChangeSource {
    enum Reason : uint32_t {
        Write = 0,      // a value written by the sender
        Recall = 1,     // the report of the elements a chunk recall changed
        SideEffect = 2, // the report of what a single write changed besides its own key
    };

    void* sender = nullptr;
    uint32_t reason = Write;
};

} // namespace TK46

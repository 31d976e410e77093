#pragma once
#include <cstdint>

namespace Pexa::Communication {

// Transport kind of a device; valid values are 0 to 4, and USB bulk is the only one produced.
enum class InterfaceType : uint32_t {
    UsbBulk = 1,
};

} // namespace Pexa::Communication

#pragma once
// The mixer the screens edit while no mixer is connected: nothing but the common part.

#include "mixer/device/TK46AbstractDevice.h"

#include <string>

namespace TK46 {

class TK46VirtualDevice : public TK46AbstractDevice {
public:
    TK46VirtualDevice(std::string id, SoundPadIO::SoundDataList* soundData);
};

} // namespace TK46

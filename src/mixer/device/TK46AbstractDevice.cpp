/*
 * Passes id and type on to the base device and stores the sound list pointer.
 */
#include "mixer/device/TK46AbstractDevice.h"

#include <utility>

namespace TK46 {

TK46AbstractDevice::TK46AbstractDevice(std::string id, Pexa::type_info const& type,
                                       SoundPadIO::SoundDataList* soundData)
    : Pexa::AbstractDevice(std::move(id), type), m_soundData(soundData)
{
}

// The sound list is not deleted here.
TK46AbstractDevice::~TK46AbstractDevice() = default;

} // namespace TK46

/*
 * Only hands the id, this class's type id and the sounds to the base.
 */
#include "mixer/device/TK46VirtualDevice.h"

#include <utility>

namespace TK46 {

TK46VirtualDevice::TK46VirtualDevice(std::string id, SoundPadIO::SoundDataList* soundData)
    : TK46AbstractDevice(std::move(id), Pexa::type_id<TK46VirtualDevice>(), soundData)
{
}

} // namespace TK46

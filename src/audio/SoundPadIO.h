#pragma once

namespace SoundPadIO {
// Registers QML module "SoundPadIO" 1.0 ("SoundData", singleton "Utils"). Once per process.
// The store itself is registered by the application as "PadSoundDataList".
void registerTypesInQml();
}  // namespace SoundPadIO

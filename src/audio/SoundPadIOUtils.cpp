/*
 * Converts between pad sounds and clips by carrying over the bytes and the format. The pointer
 * forms called from QML handle null and hand back new objects the caller must own; the static
 * forms do the copying.
 */
#include "audio/SoundPadIOUtils.h"

#include "audio/AudioClip.h"
#include "audio/SoundData.h"

namespace SoundPadIO {

AudioKit::AudioClip* Utils::toClip(SoundData* soundData) const {
    return soundData ? toClip(*soundData) : nullptr;
}

SoundData* Utils::toSoundData(AudioKit::AudioClip* clip) const {
    if (!clip)
        return nullptr;
    // Held by a unique_ptr until setClip has filled it, so an exception on the way does not leak
    // it.
    auto data = std::make_unique<SoundData>();
    setClip(*data, *clip);
    return data.release();
}

AudioKit::AudioClip* Utils::toClip(const SoundData& soundData) {
    return new AudioKit::AudioClip(soundData.pcm()->data(), soundData.format());
}

void Utils::setClip(SoundData& target, const AudioKit::AudioClip& clip) {
    target.pcm()->setData(clip.rawData());
    target.setFormat(clip.rawDataFormat());
}

}  // namespace SoundPadIO

#pragma once
#include <QObject>

namespace AudioKit {
class AudioClip;
}

namespace SoundPadIO {

class SoundData;

// QML singleton "Utils" of module "SoundPadIO": conversions between pad sounds and clips. No
// state; any thread for the native forms.
class Utils : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("audio/AudioClip.h")
    Q_MOC_INCLUDE("audio/SoundData.h")

public:
    using QObject::QObject;

    // A parentless clip of the pad sound's bytes and format; null for null.
    Q_INVOKABLE AudioKit::AudioClip* toClip(SoundPadIO::SoundData* soundData) const;
    // A parentless pad sound of the clip's bytes (hash computed) and format; null for null.
    Q_INVOKABLE SoundPadIO::SoundData* toSoundData(AudioKit::AudioClip* clip) const;

    static AudioKit::AudioClip* toClip(const SoundData& soundData);
    static void setClip(SoundData& target, const AudioKit::AudioClip& clip);
};

}  // namespace SoundPadIO

#pragma once
#include <QObject>

namespace AudioKit {

class AudioClip;

// QML singleton "Trimmer": cuts a range of frames out of a clip. No state.
class Trimmer : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("audio/AudioClip.h")

public:
    using QObject::QObject;
    // A parentless clip of the source's format holding up to maxFrames frames from
    // offsetFrames; empty when the offset is at or past the end. A negative offset counts as 0
    // and a negative count as none. Null for a null source.
    Q_INVOKABLE AudioKit::AudioClip* trim(AudioKit::AudioClip* source, int offsetFrames, int maxFrames) const;
    static AudioClip* trim(const AudioClip& source, int offsetFrames, int maxFrames);
};

}  // namespace AudioKit

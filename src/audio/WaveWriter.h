#pragma once
#include <QObject>
#include <QUrl>

namespace AudioKit {

class AudioClip;

// QML singleton "WaveWriter": saves a clip as a local WAV file, replacing it whole or not at
// all. No state.
class WaveWriter : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("audio/AudioClip.h")

public:
    using QObject::QObject;
    // False for a null clip, an unusable format, a url that is not a local file, or any
    // failure of the save.
    Q_INVOKABLE bool writeFile(const QUrl& target, AudioKit::AudioClip* clip) const;
};

}  // namespace AudioKit

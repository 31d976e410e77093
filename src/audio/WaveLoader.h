#pragma once
#include <QObject>
#include <QUrl>

namespace AudioKit {

class AudioClip;

// QML singleton "WaveLoader": reads a local WAV file into a clip. No state.
class WaveLoader : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("audio/AudioClip.h")

public:
    using QObject::QObject;
    // A parentless clip, or null when the file cannot be read or is not a WAV of integer PCM.
    Q_INVOKABLE AudioKit::AudioClip* loadFile(const QUrl& source) const;
};

}  // namespace AudioKit

/*
 * Turns a local file url into a path and loads the clip through loadWaveFile. A failed load is
 * logged, while a url that is not local gives null silently.
 */
#include "audio/WaveLoader.h"

#include "audio/AudioClip.h"
#include "audio/AudioLog.h"
#include "audio/WaveFile.h"

namespace AudioKit {

AudioClip* WaveLoader::loadFile(const QUrl& source) const {
    if (!source.isLocalFile())
        return nullptr;
    QString error;
    std::unique_ptr<AudioClip> clip = loadWaveFile(source.toLocalFile(), &error);
    if (!clip)
        qCWarning(lcAudio) << "WAV load failed:" << error;
    return clip.release();
}

}  // namespace AudioKit

/*
 * Turns a local file url into a path and saves the clip through saveWaveFile, passing on just
 * success or failure.
 */
#include "audio/WaveWriter.h"

#include "audio/AudioClip.h"
#include "audio/WaveFile.h"

namespace AudioKit {

bool WaveWriter::writeFile(const QUrl& target, AudioClip* clip) const {
    if (!clip || !target.isLocalFile())
        return false;
    return saveWaveFile(target.toLocalFile(), *clip);
}

}  // namespace AudioKit

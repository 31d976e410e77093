/*
 * Cuts a frame range out of a clip by turning frame numbers into byte positions and copying that
 * slice into a new clip.
 */
#include "audio/Trimmer.h"

#include "audio/AudioClip.h"

namespace AudioKit {

AudioClip* Trimmer::trim(AudioClip* source, int offsetFrames, int maxFrames) const {
    return source ? trim(*source, offsetFrames, maxFrames) : nullptr;
}

AudioClip* Trimmer::trim(const AudioClip& source, int offsetFrames, int maxFrames) {
    const qint64 frames = source.frameCount();
    // From here on the numbers are 64-bit, so offset + count and the byte products cannot overflow
    // an int.
    const qint64 offset = qMax(0, offsetFrames);
    const qint64 count = qMax(0, maxFrames);
    QByteArray bytes;
    if (offset < frames) {
        const qint64 perFrame = source.bytesPerFrame();
        // With 4-byte frames, 10 frames in 42 bytes, offset 8 and count 5, start is 32; 13 reaches
        // past 10, so the length is 42 - 32 = 10 bytes.
        const qint64 start = offset * perFrame;
        // The last range runs to the end of the bytes, partial frame included.
        const qint64 length = offset + count >= frames ? source.rawData().size() - start : count * perFrame;
        bytes = source.rawData().mid(start, length);
    }
    return new AudioClip(bytes, source.rawDataFormat());
}

}  // namespace AudioKit

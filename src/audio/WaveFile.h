#pragma once
#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

namespace AudioKit {

class AudioClip;

// RIFF/WAVE as this system writes it: a 44-byte header (format tag 1 for integer PCM, 3 for
// float), then the clip's bytes. The reader takes integer PCM of 8, 16 or 32 bits and is not a
// general WAV parser: after "fmt " it takes the next chunk header as the data, whatever its tag.
// Any thread.

// Writes the clip; false, writing nothing, for an unusable format. Every write is checked, and
// a file device is flushed, so a full disk answers false.
[[nodiscard]] bool writeWave(QIODevice& device, const AudioClip& clip);
// Reads one clip (parentless) from the device's current position, or null. A data size larger
// than what the device still holds is refused before anything is allocated.
[[nodiscard]] std::unique_ptr<AudioClip> readWave(QIODevice& device);

// The same over files, through the safe save. The message names the path and the reason.
[[nodiscard]] bool saveWaveFile(const QString& path, const AudioClip& clip, QString* error = nullptr);
[[nodiscard]] std::unique_ptr<AudioClip> loadWaveFile(const QString& path, QString* error = nullptr);

// The largest WAV file read: 4 GiB of data, the most a 32-bit size can declare, and its header.
constexpr qint64 kMaxWaveFileBytes = (qint64(1) << 32) + 1024;

}  // namespace AudioKit

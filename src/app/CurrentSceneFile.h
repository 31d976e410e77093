#pragma once
#include <QString>

#include <cstdint>
#include <vector>

// The file that carries the current scene from one run to the next: the raw bytes of the
// mixer's current-scene chunk, nothing around them.
namespace CurrentSceneFile {

// A scene chunk is a few tens of kilobytes; anything far larger is not ours to recall.
constexpr qint64 kMaxBytes = 1024 * 1024;

// The whole file into bytes. False when it does not open, cannot be read, or is larger than
// kMaxBytes (then bytes stays empty and nothing should be recalled).
bool read(const QString& path, std::vector<uint8_t>& bytes);

// Replaces the file with bytes through a temporary file that is renamed into place only when
// everything was written, so a failed or interrupted write leaves the previous file intact.
// True only when the new file is in place.
bool write(const QString& path, const std::vector<uint8_t>& bytes);

}  // namespace CurrentSceneFile

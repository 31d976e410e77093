#pragma once
// The file that carries the current scene from one run to the next: the raw bytes of the
// mixer's current-scene chunk, nothing around them. Read at start-up and written at exit,
// both through the safe save; every failure is logged (category tk.app) with the path and
// the reason. A file that was there but could not be used is kept beside the original
// (current.scene.unreadable) before the first save replaces it, so the user can still
// recover it. GUI thread.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class CurrentSceneFile {
public:
    // A scene chunk is a few kilobytes; anything far larger is not ours to recall.
    static constexpr size_t kMaxBytes = 1024 * 1024;
    static constexpr const char* kUnreadableSuffix = ".unreadable";

    explicit CurrentSceneFile(QString path);

    const QString& path() const { return m_path; }

    // The whole file into bytes. False when there is none, when it is a link or not a
    // regular file (left as it is), or when it cannot be read or is larger than kMaxBytes;
    // then bytes stays empty and nothing should be recalled. Never blocks on what is at the
    // path.
    bool read(std::vector<uint8_t>& bytes);
    // The bytes read were not a scene that could be recalled.
    void markUnreadable() { m_keepBeforeSave = true; }

    // Replaces the file with bytes; true only when the new file is whole in place. A failed
    // or interrupted save leaves the previous file as it was; a link or anything but a
    // regular file at the path is refused and left alone.
    bool write(const std::vector<uint8_t>& bytes);

private:
    QString m_path;
    // A file is there that could not be read or recalled and has not been kept aside yet.
    bool m_keepBeforeSave = false;
};

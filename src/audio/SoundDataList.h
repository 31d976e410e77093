#pragma once
#include <QObject>
#include <QString>

#include <atomic>

namespace SoundPadIO {

class SoundData;

// The computer's copy of the six pad sounds: one WAV file per pad, <folder>/sound-<i>.wav, each
// guarded by a lock file beside it (<file>.lock) because the GUI thread, a mixer's sample
// synchroniser and other processes read and replace them. A missing file is a valid empty pad
// (48 kHz mono Int16, no bytes); a file is replaced whole or not at all.
//
// load, fetch and apply may be called from any thread; each call takes its own lock object.
// listChanged is emitted on the thread that applied and reaches GUI-thread receivers queued.
class SoundDataList : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("audio/SoundData.h")

public:
    explicit SoundDataList(const QString& directory, QObject* parent = nullptr);

    QString directory() const { return m_directory; }
    // The pad's file; the index is not limited to the six pads.
    QString filePath(int index) const;

    // Fills target with the pad's sound. A missing file gives the empty sound and true; a file
    // that cannot be locked, read or understood gives the empty sound and false.
    bool load(int index, SoundData& target) const;
    // A new parentless pad sound filled by load.
    Q_INVOKABLE SoundPadIO::SoundData* fetch(int index) const;
    // Saves the sound as the pad's file and emits listChanged(index); false, with no signal
    // and the old file kept, on any failure.
    Q_INVOKABLE bool apply(int index, SoundPadIO::SoundData* data);

    // How long a lock held by someone else is waited for before the call fails.
    void setLockTimeout(int milliseconds) { m_lockTimeoutMs.store(milliseconds); }
    int lockTimeout() const { return m_lockTimeoutMs.load(); }

    static constexpr int kDefaultLockTimeoutMs = 5000;
    static constexpr int kStaleLockMs = 30000;

signals:
    void listChanged(int index);

private:
    const QString m_directory;
    std::atomic<int> m_lockTimeoutMs{kDefaultLockTimeoutMs};
};

}  // namespace SoundPadIO

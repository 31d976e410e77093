#pragma once
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace SoundPadIO {

class SoundData;

// A pad changed here and not yet confirmed by a mixer, kept in pads.json beside the sound
// files so that it outlives the program and every mixer connection. A pad without a mark
// holds what its mixer last held.
struct PadMark {
    // changedHash is the 31-bit checksum of the sound that was applied.
    bool changed = false;
    uint32_t changedHash = 0;
    // The checksum of the sound the pad held before the change: what both sides last held
    // alike (unknown when the pad was empty).
    bool agreedKnown = false;
    uint32_t agreedHash = 0;
};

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
    // Saves the sound as the pad's file, marks the pad as changed here and emits
    // listChanged(index); false, with no signal and the old file kept, on any failure. A sound
    // equal to the one the pad holds changes nothing and answers true.
    Q_INVOKABLE bool apply(int index, SoundPadIO::SoundData* data);

    // The mixer's side (a sample synchroniser), any thread.
    // Saves a sound fetched from a mixer: the pad is then as the mixer holds it, not changed here.
    bool storeFromMixer(int index, SoundData& data);
    // The mixer holds hash31 on the pad: a change of exactly that sound is no longer pending,
    // and for another change that is now what both sides held alike. False when the marks
    // could not be saved.
    bool confirmOnMixer(int index, uint32_t hash31);
    PadMark mark(int index) const;
    // Copies the pad's sound to a new file beside it, before a mixer's sound replaces it;
    // the copy's path, or empty when nothing could be kept.
    QString keepAside(int index) const;
    QString marksPath() const;

    // How long a lock held by someone else is waited for before the call fails.
    void setLockTimeout(int milliseconds) { m_lockTimeoutMs.store(milliseconds); }
    int lockTimeout() const { return m_lockTimeoutMs.load(); }

    static constexpr int kDefaultLockTimeoutMs = 5000;
    static constexpr int kStaleLockMs = 30000;

signals:
    void listChanged(int index);

private:
    bool writeSound(int index, SoundData& data);
    // Reads the marks, lets change edit them and saves them when it answers true.
    bool updateMarks(int index, const std::function<bool(PadMark&)>& change);

    const QString m_directory;
    std::atomic<int> m_lockTimeoutMs{kDefaultLockTimeoutMs};
};

}  // namespace SoundPadIO

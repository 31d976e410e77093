/*
 * Keeps the pad sounds as WAV files in one folder, beside a JSON file of marks saying which pads
 * were changed here and what the mixer held before. A sound from the screens goes through apply,
 * which marks the pad and then writes the sound; one from the mixer goes through storeFromMixer,
 * which writes the sound and then clears the mark. confirmOnMixer settles a mark by a reported
 * hash. Sound files and marks have separate lock files, taken one after the other and never
 * nested.
 */
#include "audio/SoundDataList.h"

#include "audio/AudioClip.h"
#include "audio/AudioLog.h"
#include "audio/QuickAudioFormat.h"
#include "audio/SoundData.h"
#include "audio/SoundPadIOUtils.h"
#include "audio/WaveFile.h"
#include "platform/fs/SafeSave.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

#include <cerrno>
#include <memory>

#include <sys/stat.h>

namespace SoundPadIO {

namespace {

// Used for missing and unreadable sounds alike, so a target that is reused never keeps its earlier
// sound after a failed load.
void setEmpty(SoundData& target) {
    target.pcm()->setData(QByteArray());
    target.setFormat(AudioKit::plainFormat(1, 48000, QAudioFormat::Int16));
}

// Takes the pad file's lock, waiting at most timeoutMs for another holder. A lock path taken
// by something that is not a lock file (a folder, say) can never be locked: that fails at once.
bool takeLock(QLockFile& lock, const QString& lockPath, int timeoutMs) {
    // One look at the path: another holder may remove its lock file between two, which is no
    // reason to give up.
    struct stat st {};
    // lstat looks at a link itself, so a symbolic link is refused even when it leads to a regular
    // file. A path that does not exist passes, as the lock file is yet to be made.
    if (::lstat(QFile::encodeName(lockPath).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        qCWarning(lcAudio) << "pad sound not locked:" << lockPath << "is not a lock file";
        return false;
    }
    lock.setStaleLockTime(SoundDataList::kStaleLockMs);
    if (lock.tryLock(timeoutMs))
        return true;
    qCWarning(lcAudio) << "pad sound not locked:" << lockPath << "error" << lock.error() << "after" << timeoutMs
                       << "ms";
    return false;
}

constexpr size_t kMaxMarksBytes = 64 * 1024;

// Marks hold hashes without their top bit: 0x80000005 becomes 5. A hash handed to confirmOnMixer
// must be cut the same way or it will not match.
uint32_t hash31(const SoundData& data) {
    return data.pcm()->hash() & 0x7FFFFFFFu;
}

// The presence of a key is the flag, not its value: 0 is a real hash, that of an empty sound. A
// double holds 31 bits exactly.
PadMark markFrom(const QJsonObject& pad) {
    PadMark m;
    if (pad.contains(QStringLiteral("changed"))) {
        m.changed = true;
        m.changedHash = static_cast<uint32_t>(pad.value(QStringLiteral("changed")).toDouble());
    }
    if (pad.contains(QStringLiteral("agreed"))) {
        m.agreedKnown = true;
        m.agreedHash = static_cast<uint32_t>(pad.value(QStringLiteral("agreed")).toDouble());
    }
    return m;
}

// A mark with neither flag gives an empty object, which updateMarks takes as the sign to drop the
// pad's entry.
QJsonObject markTo(const PadMark& m) {
    QJsonObject pad;
    if (m.changed)
        pad.insert(QStringLiteral("changed"), static_cast<double>(m.changedHash));
    if (m.agreedKnown)
        pad.insert(QStringLiteral("agreed"), static_cast<double>(m.agreedHash));
    return pad;
}

QJsonObject readMarks(const QString& path) {
    std::vector<uint8_t> bytes;
    const SafeSave::Result r = SafeSave::readFile(path.toStdString(), bytes, kMaxMarksBytes);
    if (!r) {
        // No marks file is the normal state before the first change, so it is not logged. Any
        // failure, and text that does not parse, reads as no pad marked.
        if (r.errorCode != ENOENT)
            qCWarning(lcAudio) << "pad marks not read:" << QString::fromStdString(r.message);
        return {};
    }
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
    return doc.object().value(QStringLiteral("pads")).toObject();
}

}  // namespace

SoundDataList::SoundDataList(const QString& directory, QObject* parent) : QObject(parent), m_directory(directory) {}

QString SoundDataList::filePath(int index) const {
    return m_directory + QStringLiteral("/sound-") + QString::number(index) + QStringLiteral(".wav");
}

bool SoundDataList::load(int index, SoundData& target) const {
    const QString path = filePath(index);
    const QFileInfo info(path);
    // exists() follows links, so a link to nothing counts as missing there. The second test sends
    // it on to be read and fail, rather than pass for an empty pad.
    if (!info.exists() && !info.isSymLink()) {
        setEmpty(target);
        return true;
    }
    const QString lockPath = path + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!takeLock(lock, lockPath, lockTimeout())) {
        setEmpty(target);
        return false;
    }
    QString error;
    std::unique_ptr<AudioKit::AudioClip> clip = AudioKit::loadWaveFile(path, &error);
    lock.unlock();
    if (!clip) {
        qCWarning(lcAudio) << "pad sound" << index << "not read:" << error;
        setEmpty(target);
        return false;
    }
    Utils::setClip(target, *clip);
    return true;
}

// The result of load is dropped: a missing and an unreadable sound both come back empty. The
// caller owns the object.
SoundData* SoundDataList::fetch(int index) const {
    auto data = std::make_unique<SoundData>();
    load(index, *data);
    return data.release();
}

bool SoundDataList::apply(int index, SoundData* data) {
    if (!QDir().mkpath(m_directory)) {
        qCWarning(lcAudio) << "pad sound" << index << "not saved: cannot make" << m_directory;
        return false;
    }
    if (!data)
        return false;
    // A files-page load writes every pad; a pad given the sound it holds is no change, and
    // must not be sent over a mixer sound that is still to be fetched.
    SoundData current;
    // The existence test comes first because load also answers true for a missing file, and that
    // is not a held sound. When held is false, current is empty.
    const bool held = QFileInfo::exists(filePath(index)) && load(index, current);
    if (held && current.format() == data->format() && current.pcm()->data() == data->pcm()->data())
        return true;
    // The mark goes first: it names the sound it is for, so a sound that then fails to save
    // leaves a mark that matches nothing. A pad not marked yet holds what its mixer held.
    const uint32_t hash = hash31(*data);
    const uint32_t before = hash31(current);
    if (!updateMarks(index, [hash, held, before](PadMark& m) {
            // The agreed hash is set at the first change alone. A pad holding 10 and given 20 is
            // marked changed 20, agreed 10; given 30 next, it becomes changed 30, agreed still 10,
            // since the mixer has seen neither.
            if (!m.changed) {
                m.agreedKnown = held;
                m.agreedHash = held ? before : 0;
            }
            m.changed = true;
            m.changedHash = hash;
            return true;
        }))
        return false;
    if (!writeSound(index, *data))
        return false;
    emit listChanged(index);
    return true;
}

bool SoundDataList::storeFromMixer(int index, SoundData& data) {
    if (!QDir().mkpath(m_directory) || !writeSound(index, data))
        return false;
    // The pad now holds what the mixer holds: no longer changed here. Without any mark there
    // is nothing to clear, and a download costs no more than its sound.
    if (QFileInfo::exists(marksPath()) && !updateMarks(index, [](PadMark& m) {
            if (!m.changed && !m.agreedKnown)
                return false;
            m = PadMark();
            return true;
        }))
        qCWarning(lcAudio) << "pad" << index << "stored, but its mark was not cleared";
    emit listChanged(index);
    return true;
}

// With changed 20 and agreed 10, a report of 20 clears the mark, 10 writes nothing, and 15 makes
// the agreed hash 15 while the pad stays changed. False means the lock or the write failed, not
// that there was nothing to do.
bool SoundDataList::confirmOnMixer(int index, uint32_t hash31) {
    return updateMarks(index, [hash31](PadMark& m) {
        if (!m.changed || (m.agreedKnown && m.agreedHash == hash31))
            return false;
        if (m.changedHash == hash31)
            m = PadMark();
        else {
            m.agreedKnown = true;
            m.agreedHash = hash31;
        }
        return true;
    });
}

// Takes no lock, so it never waits for a writer. A pad without an entry gives the default mark.
PadMark SoundDataList::mark(int index) const {
    return markFrom(readMarks(marksPath()).value(QString::number(index)).toObject());
}

QString SoundDataList::marksPath() const {
    return m_directory + QStringLiteral("/pads.json");
}

// Copies the file's bytes as they are, without decoding. An empty path means no copy was made, so
// the caller must not take the sound as kept.
QString SoundDataList::keepAside(int index) const {
    const QString path = filePath(index);
    const QString lockPath = path + QStringLiteral(".lock");
    std::vector<uint8_t> bytes;
    {
        // Held for the read alone; the copy is written under a name of its own after the lock is
        // released.
        QLockFile lock(lockPath);
        if (!takeLock(lock, lockPath, lockTimeout()))
            return {};
        const SafeSave::Result r = SafeSave::readFile(path.toStdString(), bytes, size_t(AudioKit::kMaxWaveFileBytes));
        if (!r) {
            qCWarning(lcAudio) << "pad sound" << index << "not kept:" << QString::fromStdString(r.message);
            return {};
        }
    }
    const QString stem = m_directory + QStringLiteral("/sound-") + QString::number(index) + QStringLiteral(".kept-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = stem + QStringLiteral(".wav");
    // The stamp is to the second, so further copies within it get -2, -3 and so on. The link test
    // also avoids names taken by links that lead nowhere.
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
        kept = stem + QStringLiteral("-") + QString::number(n) + QStringLiteral(".wav");
    const SafeSave::Result r = SafeSave::writeFile(kept.toStdString(), bytes);
    if (!r) {
        qCWarning(lcAudio) << "pad sound" << index << "not kept:" << QString::fromStdString(r.message);
        return {};
    }
    return kept;
}

bool SoundDataList::writeSound(int index, SoundData& data) {
    const std::unique_ptr<AudioKit::AudioClip> clip(Utils::toClip(data));
    const QString path = filePath(index);
    const QString lockPath = path + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!takeLock(lock, lockPath, lockTimeout()))
        return false;
    QString error;
    const bool saved = AudioKit::saveWaveFile(path, *clip, &error);
    lock.unlock();
    if (!saved)
        qCWarning(lcAudio) << "pad sound" << index << "not saved:" << error;
    return saved;
}

// The lock spans reading, changing and writing, as all pads share one file: otherwise two writers
// could each put back the other's old entry. When change answers false nothing is written, and
// that counts as success. change runs under the lock, so it must not call updateMarks itself.
bool SoundDataList::updateMarks(int index, const std::function<bool(PadMark&)>& change) {
    const QString path = marksPath();
    const QString lockPath = path + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!takeLock(lock, lockPath, lockTimeout()))
        return false;
    QJsonObject pads = readMarks(path);
    const QString key = QString::number(index);
    PadMark m = markFrom(pads.value(key).toObject());
    if (!change(m))
        return true;
    const QJsonObject entry = markTo(m);
    // Settled pads leave the file instead of staying as empty entries.
    if (entry.isEmpty())
        pads.remove(key);
    else
        pads.insert(key, entry);
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("pads"), pads}}).toJson();
    const SafeSave::Result r = SafeSave::writeFile(path.toStdString(), bytes.constData(), size_t(bytes.size()));
    if (!r) {
        qCWarning(lcAudio) << "pad marks not saved:" << QString::fromStdString(r.message);
        return false;
    }
    return true;
}

}  // namespace SoundPadIO

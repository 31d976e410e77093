#include "audio/SoundDataList.h"

#include "audio/AudioClip.h"
#include "audio/AudioLog.h"
#include "audio/QuickAudioFormat.h"
#include "audio/SoundData.h"
#include "audio/SoundPadIOUtils.h"
#include "audio/WaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <memory>

#include <sys/stat.h>

namespace SoundPadIO {

namespace {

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

}  // namespace

SoundDataList::SoundDataList(const QString& directory, QObject* parent) : QObject(parent), m_directory(directory) {}

QString SoundDataList::filePath(int index) const {
    return m_directory + QStringLiteral("/sound-") + QString::number(index) + QStringLiteral(".wav");
}

bool SoundDataList::load(int index, SoundData& target) const {
    const QString path = filePath(index);
    const QFileInfo info(path);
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
    const std::unique_ptr<AudioKit::AudioClip> clip(Utils::toClip(*data));
    const QString path = filePath(index);
    const QString lockPath = path + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!takeLock(lock, lockPath, lockTimeout()))
        return false;
    QString error;
    const bool saved = AudioKit::saveWaveFile(path, *clip, &error);
    lock.unlock();
    if (!saved) {
        qCWarning(lcAudio) << "pad sound" << index << "not saved:" << error;
        return false;
    }
    emit listChanged(index);
    return true;
}

}  // namespace SoundPadIO

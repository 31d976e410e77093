#include "app/CurrentSceneFile.h"

#include <QFile>
#include <QSaveFile>

namespace CurrentSceneFile {

bool read(const QString& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Read one byte past the cap so that a file that grew after size() was asked still fails.
    const QByteArray data = file.read(kMaxBytes + 1);
    if (data.size() > kMaxBytes || file.error() != QFileDevice::NoError)
        return false;
    bytes.assign(data.begin(), data.end());
    return true;
}

bool write(const QString& path, const std::vector<uint8_t>& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 size = qint64(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace CurrentSceneFile

#include "app/CurrentSceneFile.h"

#include "app/AppLog.h"
#include "platform/fs/SafeSave.h"

#include <QFile>

#include <cerrno>
#include <string>
#include <utility>

namespace {

std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

CurrentSceneFile::CurrentSceneFile(QString path) : m_path(std::move(path)) {}

bool CurrentSceneFile::read(std::vector<uint8_t>& bytes) {
    const SafeSave::Result result = SafeSave::readFile(nativePath(m_path), bytes, kMaxBytes);
    if (result)
        return true;
    // No file yet is the first start, not a failure.
    if (result.errorCode == ENOENT)
        return false;
    qCWarning(tkApp).noquote() << "The current scene was not restored:" << QString::fromStdString(result.message);
    // A link, a folder or another special file is never replaced, so there is nothing to keep;
    // a regular file that could not be read (too large, unreadable) is kept before the next save.
    if (result.errorCode != ELOOP && result.errorCode != EINVAL)
        m_keepBeforeSave = true;
    return false;
}

bool CurrentSceneFile::write(const std::vector<uint8_t>& bytes) {
    const std::string path = nativePath(m_path);
    if (m_keepBeforeSave) {
        std::string kept;
        const SafeSave::Result aside = SafeSave::keepAside(path, kUnreadableSuffix, &kept);
        if (aside) {
            qCInfo(tkApp).noquote() << "The current scene that could not be restored is kept as"
                                    << QFile::decodeName(kept.c_str());
        } else if (aside.errorCode != ENOENT) {
            // Saving now would destroy the only copy of what the user had.
            qCWarning(tkApp).noquote() << "The current scene was not saved:" << QString::fromStdString(aside.message);
            return false;
        }
        m_keepBeforeSave = false;
    }
    const SafeSave::Result saved = SafeSave::writeFile(path, bytes);
    if (!saved)
        qCWarning(tkApp).noquote() << "The current scene was not saved:" << QString::fromStdString(saved.message);
    return saved.ok;
}

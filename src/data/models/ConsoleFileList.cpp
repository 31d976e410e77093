#include "data/models/ConsoleFileList.h"

#include "data/models/ConsoleData.h"
#include "data/models/FileRefusal.h"
#include "data/models/JSBridge.h"
#include "data/models/SceneList.h"

namespace ConsoleFileManagement {

void ConsoleFileList::importFile(const QUrl& filePath, const QJSValue& callback)
{
    JSBridge::bindCallback(this, importFile(filePath.toLocalFile()), callback);
}

void ConsoleFileList::exportFile(const QUrl& filePath, const QJSValue& callback)
{
    JSBridge::bindCallback(this, exportFile(filePath.toLocalFile()), callback);
}

void ConsoleFileList::setLastRefusal(const QString& refusal)
{
    if (m_lastRefusal != refusal) {
        m_lastRefusal = refusal;
        emit lastRefusalChanged();
    }
}

namespace Impl {

ConsoleFileListImpl::ConsoleFileListImpl(SceneManagement::SceneList* scenes, ConsoleFiles* files,
                                         ConsoleDataList* list, const QString& consoleFilePath)
    : ConsoleFileList(nullptr), m_scenes(scenes), m_files(files), m_list(list), m_path(consoleFilePath)
{
}

std::future<bool> ConsoleFileListImpl::importFile(const QString& path)
{
    QString refusal;
    if (FILECACHE::failed(m_files->importFromFile(QString(), path, m_list, &refusal))) {
        setLastRefusal(refusal.isEmpty() ? FileRefusal::damaged() : refusal);
        return JSBridge::ready(false);
    }
    setLastRefusal(QString());
    emit m_scenes->scenesChanged(SceneManagement::SceneListOperation::Refresh, {});
    // Through the scene list, so that a failed write is retried like any other.
    if (auto* impl = qobject_cast<SceneManagement::Impl::SceneListImpl*>(m_scenes)) {
        (void)impl->writeList();
    } else {
        (void)m_files->exportToFile(QString(), m_path, m_list, false, false);
    }
    return JSBridge::ready(true);
}

std::future<bool> ConsoleFileListImpl::exportFile(const QString& path)
{
    const bool ok = !FILECACHE::failed(m_files->exportToFile(QString(), path, m_list, false, false));
    setLastRefusal(ok ? QString() : FileRefusal::writeFailed());
    return JSBridge::ready(ok);
}

}  // namespace Impl
}  // namespace ConsoleFileManagement

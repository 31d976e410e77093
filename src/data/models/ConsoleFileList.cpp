#include "data/models/ConsoleFileList.h"

#include "data/models/ConsoleData.h"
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

namespace Impl {

ConsoleFileListImpl::ConsoleFileListImpl(SceneManagement::SceneList* scenes, ConsoleFiles* files,
                                         ConsoleDataList* list, const QString& consoleFilePath)
    : ConsoleFileList(nullptr), m_scenes(scenes), m_files(files), m_list(list), m_path(consoleFilePath)
{
}

std::future<bool> ConsoleFileListImpl::importFile(const QString& path)
{
    if (FILECACHE::failed(m_files->importFromFile(QString(), path, m_list))) {
        return JSBridge::ready(false);
    }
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
    return JSBridge::ready(!FILECACHE::failed(m_files->exportToFile(QString(), path, m_list, false, false)));
}

}  // namespace Impl
}  // namespace ConsoleFileManagement

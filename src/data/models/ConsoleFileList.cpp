/*
 * Runs imports and exports of the scene list for script callers and keeps the reason for the last
 * failure. The URL overloads pass through noting, which turns the URL into a local path, calls the
 * path overload, and records the outcome before the callback is told.
 */
#include "data/models/ConsoleFileList.h"

#include <chrono>

#include "data/FileFailure.h"
#include "data/models/ConsoleData.h"
#include "data/models/DataLog.h"
#include "data/models/JSBridge.h"
#include "data/models/SceneList.h"

namespace ConsoleFileManagement {

void ConsoleFileList::importFile(const QUrl& filePath, const QJSValue& callback)
{
    // The parameter type of noting selects the path overload of importFile, not this one.
    JSBridge::bindCallback(this, noting(&ConsoleFileList::importFile, filePath), callback);
}

void ConsoleFileList::exportFile(const QUrl& filePath, const QJSValue& callback)
{
    JSBridge::bindCallback(this, noting(&ConsoleFileList::exportFile, filePath), callback);
}

// Runs an operation that finishes before it returns, keeping why it failed.
std::future<bool> ConsoleFileList::noting(std::future<bool> (ConsoleFileList::*operation)(const QString&),
                                          const QUrl& url)
{
    // Has to exist before the operation runs, so that a failure noted during it can be asked for
    // afterwards.
    FILECACHE::FileFailureNote note;
    const QString path = url.toLocalFile();
    // A URL that is not a local file gives an empty path; the operation is then not run and the
    // failure is reported as not found.
    std::future<bool> result = path.isEmpty() ? JSBridge::ready(false) : (this->*operation)(path);
    if (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return result;  // ends later: nothing to tell yet
    }
    // A future gives its value only once, so a new ready one is returned below.
    const bool ok = result.get();
    QString failure;
    if (!ok) {
        failure = path.isEmpty() ? FILECACHE::fileFailureKey(FILECACHE::FileFailure::NotFound) : note.failedKey();
        qCWarning(tkData) << "console file list:" << url << "failed:" << failure;
    }
    if (failure != m_lastFailure) {
        m_lastFailure = failure;
        emit lastFailureChanged();
    }
    return JSBridge::ready(ok);
}

namespace Impl {

// The scene list, files and data list are borrowed and never deleted here, so they must outlive
// this object.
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
    // Sent once the list holds the new scenes. The save that follows does not affect the result:
    // the import counts as done even if the write fails.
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

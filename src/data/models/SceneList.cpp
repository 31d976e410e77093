/*
 * Presents the entries of a ConsoleDataList to QML as scenes and keeps the scene-list file in step
 * with them. The callback overloads of recall and save pass the future from the matching
 * two-argument virtual to JSBridge::bindCallback. A change goes to the list first, then out as
 * scenesChanged, then to disk through writeList, so listeners hear of it even when the write
 * fails. m_keepBeforeWrite holds back writing while an unreadable file still has to be kept, and
 * m_writePending records a write that is still owed.
 */
#include "data/models/SceneList.h"

#include "data/models/ConsoleData.h"
#include "data/models/DataLog.h"
#include "data/models/JSBridge.h"
#include "platform/fs/SafeSave.h"

#include <QFile>

#include <cerrno>
#include <string>

namespace SceneManagement {

// The inner call has two arguments and so picks the virtual overload, which does the work; this
// one only attaches the callback.
void SceneList::recall(const QString& deviceID, int index, const QJSValue& callback)
{
    JSBridge::bindCallback(this, recall(deviceID, index), callback);
}

void SceneList::save(const QString& deviceID, const QVariantMap& metaData, const QJSValue& callback)
{
    JSBridge::bindCallback(this, save(deviceID, metaData), callback);
}

void SceneList::setDamagedAtStart(int recovered, const QString& keptAs)
{
    m_damagedAtStart = {{QStringLiteral("recovered"), recovered}, {QStringLiteral("keptAs"), keptAs}};
    emit damagedAtStartChanged();
}

QVariantList SceneList::scenesVariant() const
{
    QVariantList out;
    for (const SceneMetaData& scene : scenes()) {
        out.append(QVariant::fromValue(scene));
    }
    return out;
}

namespace Impl {

// Both pointers are borrowed. The destructor may still write through them, so list and files must
// outlive this object.
SceneListImpl::SceneListImpl(ConsoleDataList* list, ConsoleFiles* files, const QString& consoleFilePath)
    : SceneList(nullptr), m_list(list), m_files(files), m_path(consoleFilePath)
{
    qRegisterMetaType<SceneMetaData>();
}

SceneListImpl::~SceneListImpl()
{
    if (m_writePending) {
        (void)writeList();
    }
}

SceneMetaData SceneListImpl::metaDataAt(int index) const
{
    const ConsoleData* scene = m_list->listOfConsoleDataRef().at(index);
    return SceneMetaData{scene->title(), scene->date(), scene->comment()};
}

QList<SceneMetaData> SceneListImpl::scenes() const
{
    QList<SceneMetaData> out;
    const int count = m_list->listOfConsoleDataRef().size();
    for (int i = 0; i < count; ++i) {
        out.append(metaDataAt(i));
    }
    return out;
}

// Only the keys present in metaData are changed: {"comment": "x"} leaves the title alone. True
// means that the list was changed, not that the file was written.
bool SceneListImpl::setMetaData(int index, const QVariantMap& metaData)
{
    if (index < 0 || index >= m_list->listOfConsoleDataRef().size()) {
        return false;
    }
    ConsoleData* scene = m_list->listOfConsoleDataRef().at(index);
    if (metaData.contains(QStringLiteral("name"))) {
        (void)scene->setTitle(metaData.value(QStringLiteral("name")).toString());
    }
    if (metaData.contains(QStringLiteral("comment"))) {
        (void)scene->setComment(metaData.value(QStringLiteral("comment")).toString());
    }
    emit scenesChanged(SceneListOperation::Modify,
                       {{QStringLiteral("index"), index}, {QStringLiteral("metaData"), QVariant::fromValue(metaDataAt(index))}});
    (void)writeList();
    return true;
}

bool SceneListImpl::remove(int index)
{
    if (index < 0 || index >= m_list->listOfConsoleDataRef().size()) {
        return false;
    }
    // The scene is looked up by index but removed by uuid, so the index has to be checked before
    // this line.
    if (FILECACHE::failed(m_list->removeConsoleData(m_list->listOfConsoleDataRef().at(index)->uuid()))) {
        return false;
    }
    emit scenesChanged(SceneListOperation::Remove, {{QStringLiteral("index"), index}});
    (void)writeList();
    return true;
}

// The recall runs here, in the caller's thread; the future is ready when it is returned.
std::future<bool> SceneListImpl::recall(const QString& deviceID, int index)
{
    if (index < 0 || index >= m_list->listOfConsoleDataRef().size()) {
        return JSBridge::ready(false);
    }
    return JSBridge::ready(!FILECACHE::failed(m_list->listOfConsoleDataRef().at(index)->recall(deviceID)));
}

std::future<bool> SceneListImpl::save(const QString& deviceID, const QVariantMap& metaData)
{
    const QString name = metaData.value(QStringLiteral("name")).toString();
    const QString comment = metaData.value(QStringLiteral("comment")).toString();
    if (FILECACHE::failed(m_list->addConsoleData(deviceID, name, comment))) {
        return JSBridge::ready(false);
    }
    // The new scene is taken to be the last one in the list, so its index is the size minus one: 4
    // when there are now 5 scenes.
    const int index = m_list->listOfConsoleDataRef().size() - 1;
    emit scenesChanged(SceneListOperation::Add,
                       {{QStringLiteral("index"), index}, {QStringLiteral("metaData"), QVariant::fromValue(metaDataAt(index))}});
    (void)writeList();
    return JSBridge::ready(true);
}

bool SceneListImpl::keepUnreadableFile(QString* keptAs)
{
    std::string kept;
    const SafeSave::Result aside =
        SafeSave::keepAside(QFile::encodeName(m_path).toStdString(), kUnreadableSuffix, &kept);
    // No file left to keep is no reason to stop saving.
    m_keepBeforeWrite = !aside && aside.errorCode != ENOENT;
    // Three outcomes: the file was kept and writing may go on; there was no file (ENOENT) and
    // writing may go on as well; any other error leaves m_keepBeforeWrite set, and writeList tries
    // again before its next write.
    if (aside) {
        qCInfo(tkData) << "the damaged scene list is kept as" << QFile::decodeName(kept.c_str());
        if (keptAs != nullptr) {
            *keptAs = QFile::decodeName(kept.c_str());
        }
    } else if (m_keepBeforeWrite) {
        qCWarning(tkData).noquote() << "damaged scene list not kept yet:" << QString::fromStdString(aside.message);
    }
    return !m_keepBeforeWrite;
}

// Each refusal or failure leaves m_writePending true, and a successful export clears it. The
// destructor goes by this flag.
bool SceneListImpl::writeList()
{
    // Writing now would destroy the only copy of the scenes that could not be read.
    if (m_keepBeforeWrite && !keepUnreadableFile()) {
        qCWarning(tkData) << "scene list not saved until the damaged one is kept:" << m_path;
        m_writePending = true;
        return false;
    }
    const FILECACHE::MBDFResult r = m_files->exportToFile(QString(), m_path, m_list, false, false);
    m_writePending = FILECACHE::failed(r);
    if (m_writePending) {
        qCWarning(tkData) << "scene list not saved; it is written again with the next change:" << m_path;
    }
    return !m_writePending;
}

}  // namespace Impl
}  // namespace SceneManagement

/*
 * Captures a mixer's scene parameters as blocks, keeps those blocks in an ordered list with one
 * entry per uuid, and moves whole lists to and from files. A capture copies a named chunk out of
 * the parameter database, and a recall hands the same bytes back under the same name. In a file
 * the scene blocks follow an info block, and their order is the list's order. The folder listing
 * is a cache beside a table from name to position, so a change to the one has to be followed by a
 * rebuild of the other.
 */
#include "data/models/ConsoleData.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QUuid>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/BinaryAccessor.h"
#include "data/FileFailure.h"
#include "data/MBDF.h"
#include "data/MBDFFileInfoBlock.h"
#include "data/UtilityFuncForMBDF_TK46.h"
#include "data/models/DataClock.h"
#include "data/models/DataLog.h"
#include "data/models/MixerLookup.h"
#include "mixer/device/ChangeSource.h"
#include "mixer/device/TK46AbstractDevice.h"
#include "platform/fs/SafeSave.h"

using namespace FILECACHE;

namespace {

// Written into the top block by exportToFile and compared on reading, so a changed value here
// makes files already saved be refused.
constexpr const char* kFileType = "ConsoleFiles";
constexpr const char* kProduct = "TK46";
// Capture and recall must name the same chunk, or stored bytes would be loaded as something else.
constexpr const char* kSceneChunk = "Scene";

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The block file calls take char paths, so the name is turned into the bytes the local file system
// uses.
std::string nativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// A scene-list file far larger than any list of scenes is not read for recovery.
constexpr size_t kMaxRecoveryBytes = 256u * 1024u * 1024u;

// A tag shorter than 12 characters must be followed by a zero byte, so that it does not match the
// start of a longer tag. "#FILE INFO" has 10 characters, so header[10] must be 0; "#RUVAKA MBDF"
// fills all 12 and has no zero to test.
bool startsWithTag(const uint8_t* header, const char* tag)
{
    const size_t n = std::strlen(tag);
    return std::memcmp(header, tag, n) == 0 && (n == 12 || header[n] == 0);
}

// Every scene block of bytes that reads whole, in order. Blocks are 4-byte aligned, so after
// damage the next block is looked for at every 4th byte; a whole block of a known kind is
// stepped over as a unit, so nothing inside it is mistaken for a block.
int recoverScenes(const std::vector<uint8_t>& bytes, ConsoleDataList& list)
{
    int recovered = 0;
    size_t at = 0;
    while (at + MBDFAbstractBlock::kFixedHeaderSize <= bytes.size()) {
        const uint8_t* header = bytes.data() + at;
        const bool scene = startsWithTag(header, MBDFConsoleDataBlock::kTag);
        const bool known = scene || startsWithTag(header, "#RUVAKA MBDF") || startsWithTag(header, "#FILE INFO");
        // The length is the fixed header plus two parts whose sizes stand at offsets 24 and 28,
        // each aligned to 4. Sizes of 5 and 10 therefore add 8 and 12 bytes to the header.
        const uint64_t whole = MBDFAbstractBlock::kFixedHeaderSize +
                               align4(BinaryAccessor::getUInt(header + 24, 4, true)) +
                               align4(BinaryAccessor::getUInt(header + 28, 4, true));
        // The loop condition keeps at within bytes, so the subtraction cannot wrap. A block that
        // claims more than what is left is cut short or has a damaged size, and the search goes on
        // 4 bytes later.
        if (!known || whole > bytes.size() - at) {
            at += 4;
            continue;
        }
        if (scene) {
            MBDFConsoleDataBlock block;
            uint32_t consumed = 0;
            std::string title, comment, date, time, uuid;
            // The texts are fetched only to prove that they can be read; their values are dropped.
            // On failure the step is 4 bytes and not the whole length, because the length itself
            // may be wrong and a good block may begin inside the claimed span.
            if (failed(block.initialize(header, uint32_t(whole), consumed)) ||
                failed(block.getOptionData(title, comment, date, time, uuid))) {
                at += 4;
                continue;
            }
            // A scene whose uuid is already in the list is refused and not counted, but its block
            // is still stepped over. No signal is sent for each scene; loadSceneList sends one at
            // the end.
            if (!failed(list.addConsoleData(&block, false))) {
                ++recovered;
            }
        }
        at += size_t(whole);
    }
    return recovered;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

ConsoleData::ConsoleData(QObject* parent) : QObject(parent)
{
    (void)MBDFConsoleDataBlock::useThisBlock();
}

// Nothing is stored in the block until the mixer is found and its chunk has content; an unknown
// device or an empty chunk fails first.
MBDFResult ConsoleData::initToCurrent(const QString& deviceID, const QString& title, const QString& comment, bool)
{
    // The clock is read once, so the stored date and the time that goes into the uuid are the same
    // moment.
    const QDateTime now = DataModels::now();
    QString date;
    QString time;
    (void)UtilityFuncForMBDF_TK46::createMBDFFormatDateStrFromQDateTime(now, date, time);

    const auto mixer = DataModels::findMixer(deviceID);
    if (mixer == nullptr) {
        return MBDF_E_GENERAL;
    }
    const std::vector<uint8_t> bytes = mixer->parameterDB().getChunkData(kSceneChunk);
    if (bytes.empty()) {
        return MBDF_E_GENERAL;
    }
    // A version 5 uuid is a hash of its input, so equal input gives an equal uuid. The date text
    // goes down to seconds: two captures of an unchanged scene with the same title and comment at
    // 12:00:05 share a uuid and the list refuses the second, while one at 12:00:06 gets its own.
    QByteArray name(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    name += title.toLocal8Bit();
    name += comment.toLocal8Bit();
    name += now.toString(Qt::TextDate).toLocal8Bit();
    QString uuid;
    (void)UtilityFuncForMBDF_TK46::getStrUuidForFileNameFromQUuid(QUuid::createUuidV5(QUuid(), name), uuid);
    return m_block.initialize(toUtf8(title), toUtf8(comment), date.toStdString(), time.toStdString(),
                              uuid.toStdString(), bytes.data(), uint32_t(bytes.size()));
}

// An invalid block is refused before anything is copied from it. The cast selects the overload
// that takes the base block type.
MBDFResult ConsoleData::initToBlock(const MBDFConsoleDataBlock& block)
{
    if (!block.isValid()) {
        return MBDF_E_GENERAL;
    }
    return m_block.initialize(static_cast<const MBDFAbstractBlock&>(block), true);
}

QString ConsoleData::title() const
{
    return fromUtf8(m_block.title());
}

QString ConsoleData::comment() const
{
    return fromUtf8(m_block.userComment());
}

QDateTime ConsoleData::date() const
{
    return UtilityFuncForMBDF_TK46::getQDateTimeFromMBDFFormatDateStr(
        QString::fromStdString(m_block.creationDate()), QString::fromStdString(m_block.creationTime()));
}

QString ConsoleData::uuid() const
{
    return QString::fromStdString(m_block.uuid());
}

// Observers are told only when the block took the text. No new uuid is made here, although the
// title was part of the input to the first one.
MBDFResult ConsoleData::setTitle(const QString& text)
{
    const MBDFResult r = m_block.setTitle(toUtf8(text));
    if (!failed(r)) {
        emit consoleDataUpdated();
    }
    return r;
}

MBDFResult ConsoleData::setComment(const QString& text)
{
    const MBDFResult r = m_block.setComment(toUtf8(text));
    if (!failed(r)) {
        emit consoleDataUpdated();
    }
    return r;
}

MBDFResult ConsoleData::recall(const QString& deviceID)
{
    const auto mixer = DataModels::findMixer(deviceID);
    // A scene that was never initialized has no data to send.
    if (mixer == nullptr || m_block.data() == nullptr) {
        return MBDF_E_GENERAL;
    }
    const std::vector<uint8_t> bytes(m_block.data(), m_block.data() + m_block.dataSize());
    TK46::TK46ParameterDB& db = mixer->parameterDB();
    if (!db.recallChunkData(bytes, kSceneChunk, nullptr)) {
        return MBDF_E_GENERAL;
    }
    // Tells observers that the change comes from a recall of this scene. It is a local variable,
    // so the pointer is good only during the notification.
    TK46::ChangeSource source{this, TK46::ChangeSource::Recall};
    // Has to follow the recall, which is what leaves parameters dirty; before it there would be
    // nothing of this scene to report.
    db.notifyDirtyParameters(&source);
    emit consoleDataUpdated();
    return MBDF_OK;
}

// ---------------------------------------------------------------------------------------------

ConsoleDataList::ConsoleDataList(QObject* parent) : QObject(parent) {}

// The scenes are created without a QObject parent, so the list has to delete them itself.
ConsoleDataList::~ConsoleDataList()
{
    clearListOfConsoleDataRef();
}

bool ConsoleDataList::contains(const QString& uuid) const
{
    for (const ConsoleData* data : m_list) {
        if (data->uuid() == uuid) {
            return true;
        }
    }
    return false;
}

// Takes ownership and passes the scene's own signal on as the list's, so observers need not
// connect to each scene. Callers check the uuid first; nothing is checked here.
void ConsoleDataList::append(ConsoleData* data)
{
    connect(data, &ConsoleData::consoleDataUpdated, this, &ConsoleDataList::consoleDataUpdated);
    m_list.append(data);
}

MBDFResult ConsoleDataList::addConsoleData(const QString& deviceID, const QString& title, const QString& comment)
{
    // Held by the smart pointer until append takes it, so that each early return frees the scene.
    std::unique_ptr<ConsoleData> data(new (std::nothrow) ConsoleData);
    if (data == nullptr) {
        return MBDF_E_GENERAL;
    }
    const MBDFResult r = data->initToCurrent(deviceID, title, comment);
    if (failed(r)) {
        return r;
    }
    if (contains(data->uuid())) {
        return MBDF_E_GENERAL;
    }
    append(data.release());
    emit consoleDataListUpdated();
    return MBDF_OK;
}

// With notify false the caller must emit consoleDataListUpdated itself, once, after its last
// scene. Import and recovery do this to spare observers a refresh per scene.
MBDFResult ConsoleDataList::addConsoleData(const MBDFConsoleDataBlock* block, bool notify)
{
    if (block == nullptr) {
        return MBDF_E_GENERAL;
    }
    std::unique_ptr<ConsoleData> data(new (std::nothrow) ConsoleData);
    if (data == nullptr) {
        return MBDF_E_GENERAL;
    }
    const MBDFResult r = data->initToBlock(*block);
    if (failed(r)) {
        return r;
    }
    if (contains(data->uuid())) {
        return MBDF_E_GENERAL;
    }
    append(data.release());
    if (notify) {
        emit consoleDataListUpdated();
    }
    return MBDF_OK;
}

MBDFResult ConsoleDataList::removeConsoleData(const QString& uuid)
{
    for (int i = 0; i < m_list.size(); ++i) {
        if (m_list[i]->uuid() == uuid) {
            // The entry leaves the list before it is deleted, and the deletion is immediate, so
            // pointers obtained earlier from listOfConsoleDataRef must not be used after this.
            delete m_list.takeAt(i);
            emit consoleDataListUpdated();
            return MBDF_OK;
        }
    }
    return MBDF_E_GENERAL;
}

void ConsoleDataList::clearListOfConsoleDataRef()
{
    // The list is emptied before the scenes are deleted, so code that reacts to a deletion never
    // meets a dying scene in it. No signal is sent; callers that need one emit it when they have
    // finished.
    const QList<ConsoleData*> members = std::move(m_list);
    m_list.clear();
    qDeleteAll(members);
}

void ConsoleDataList::setDeviceID(const QString& id)
{
    m_deviceID = id;
    emit deviceIDUpdated();
}

// ---------------------------------------------------------------------------------------------

ConsoleFiles::ConsoleFiles(const QString& folder, QObject* parent) : QObject(parent), m_folder(folder)
{
    QDir().mkpath(folder);
}

// Reads each matching file in the folder again. One that is unreadable or of another kind is
// logged and skipped, and does not make the result a failure.
MBDFResult ConsoleFiles::update()
{
    const QStringList names = QDir(m_folder).entryList({QStringLiteral("*.tk46")}, QDir::Files | QDir::Hidden,
                                                       QDir::Name | QDir::IgnoreCase);
    QList<ConsoleFileInfo> infos;
    for (const QString& name : names) {
        MBDF file;
        if (failed(file.readAll(nativePath(m_folder + QLatin1Char('/') + name).c_str(), true, nullptr, nullptr))) {
            qCWarning(tkData) << "console file unreadable; left out of the list:" << name;
            continue;
        }
        if (!file.isSameProductName(kProduct) || !file.isSameFileType(kFileType) || !file.isValid()) {
            qCWarning(tkData) << "not a console file; left out of the list:" << name;
            continue;
        }
        // Each info block gives one record, so a file without one does not appear at all. The
        // hidden and read-only flags come from this block, not from the file system.
        for (auto it = file.begin(); it != file.end(); ++it) {
            const auto* info = file.castBlock<MBDFFileInfoBlock>(it);
            if (info == nullptr) {
                continue;
            }
            ConsoleFileInfo record;
            record.title = fromUtf8(info->title());
            record.dateTime = UtilityFuncForMBDF_TK46::getQDateTimeFromMBDFFormatDateStr(
                QString::fromStdString(info->creationDate()), QString::fromStdString(info->creationTime()));
            record.folder = m_folder;
            record.fileName = name;
            record.isHidden = info->isHiddenFile();
            record.isReadOnly = info->isReadOnly();
            infos.append(record);
        }
    }
    // The listing is replaced only once the new one is complete, and the table is rebuilt before
    // the signal, so observers can look names up at once.
    m_infos = infos;
    (void)updateFileNameIndexTbl();
    emit consoleFileInfoListUpdated();
    return MBDF_OK;
}

// Positions shift when an entry goes: without B, the list A, B, C has C at 1 instead of 2. Hence
// the full rebuild. If a name occurs twice, the later position wins.
MBDFResult ConsoleFiles::updateFileNameIndexTbl()
{
    m_index.clear();
    for (int i = 0; i < m_infos.size(); ++i) {
        m_index.insert(m_infos[i].fileName, i);
    }
    return MBDF_OK;
}

QList<ConsoleFileInfo> ConsoleFiles::getFileList(bool excludeHidden, bool excludeReadOnly) const
{
    QList<ConsoleFileInfo> out;
    for (const ConsoleFileInfo& info : m_infos) {
        if ((excludeHidden && info.isHidden) || (excludeReadOnly && info.isReadOnly)) {
            continue;
        }
        out.append(info);
    }
    return out;
}

bool ConsoleFiles::existConsoleFile(const QString& folder, const QString& name) const
{
    return QFile::exists(QDir(folder).filePath(name));
}

// Changes the listing only; the file on disk stays. An unknown name gives -1 and fails.
MBDFResult ConsoleFiles::deleteFileListItem(const QString& fileName)
{
    const int position = m_index.value(fileName, -1);
    if (position < 0 || position >= m_infos.size()) {
        return MBDF_E_GENERAL;
    }
    m_infos.removeAt(position);
    return updateFileNameIndexTbl();
}

MBDFResult ConsoleFiles::removeFile(const QString& fileName)
{
    if (!m_index.contains(fileName)) {
        return MBDF_E_GENERAL;
    }
    const QString path = m_folder + QLatin1Char('/') + fileName;
    // A file that has already gone counts as removed, so its entry can still be dropped. If the
    // removal fails, the entry stays.
    if (QFile::exists(path) && !QFile::remove(path)) {
        return MBDF_E_GENERAL;
    }
    if (failed(deleteFileListItem(fileName))) {
        return MBDF_E_GENERAL;
    }
    emit consoleFileInfoListUpdated();
    return MBDF_OK;
}

// The info block holds a title as well, so the file is read, retitled and written under the new
// name instead of being renamed on disk. The old file goes only after the new one is written.
MBDFResult ConsoleFiles::renameFile(const QString& oldName, const QString& newName)
{
    if (!m_index.contains(oldName)) {
        return MBDF_E_GENERAL;
    }
    const QString oldPath = m_folder + QLatin1Char('/') + oldName;
    // The listing was out of date: the entry is dropped and observers are told, but the rename
    // still fails.
    if (!QFile::exists(oldPath)) {
        (void)deleteFileListItem(oldName);
        emit consoleFileInfoListUpdated();
        return MBDF_E_GENERAL;
    }
    // An existing file is never replaced by a rename.
    if (QFile::exists(m_folder + QLatin1Char('/') + newName)) {
        return MBDF_E_GENERAL;
    }
    MBDF file;
    if (failed(file.readAll(nativePath(oldPath).c_str(), true, nullptr, nullptr))) {
        return MBDF_E_GENERAL;
    }
    if (!file.isSameProductName(kProduct) || !file.isValid()) {
        return MBDF_E_GENERAL;
    }
    for (auto it = file.begin(); it != file.end(); ++it) {
        if (auto* info = file.castBlock<MBDFFileInfoBlock>(it)) {
            (void)info->setTitle(toUtf8(newName));
        }
    }
    MBDFResult r = file.writeAll(nativePath(m_folder + QLatin1Char('/') + newName).c_str(), nullptr, nullptr);
    if (failed(r)) {
        // The old file stays rather than leaving the scenes in neither.
        return r;
    }
    // The results are merged so that a failed removal still shows. The listing is read again
    // either way, and then shows both files if the old one could not be removed.
    r |= removeFile(oldName);
    r |= update();
    return r;
}

MBDFResult ConsoleFiles::importFromFile(const QString& folder, const QString& name, ConsoleDataList* list)
{
    if (list == nullptr) {
        return MBDF_E_GENERAL;
    }
    const std::string path = MBDF::makeFullPath(nativePath(folder).c_str(), nativePath(name).c_str());
    MBDF file;
    if (failed(file.readAll(path.c_str(), true, nullptr, nullptr)) || !file.isValid()) {
        // A file that is not there is no cause for a warning, but the failure is noted in both
        // cases.
        if (QFile::exists(QFile::decodeName(path.c_str()))) {
            qCWarning(tkData) << "console file unreadable:" << QString::fromStdString(path);
        }
        FileFailureNote::note(unreadableFileFailure(path));
        return MBDF_E_GENERAL;
    }
    // Preset and sound-pad files of this product hold no scenes: they must never empty the list.
    if (!file.isSameProductName(kProduct) || !file.isSameFileType(kFileType)) {
        qCWarning(tkData) << "not a console file:" << QString::fromStdString(path);
        FileFailureNote::note(FileFailure::WrongKind);
        return MBDF_E_GENERAL;
    }
    // Nothing before this point touches the list, which is why a refused file leaves it alone. A
    // scene block that cannot be added is passed over and the import still succeeds.
    list->clearListOfConsoleDataRef();
    for (auto it = file.begin(); it != file.end(); ++it) {
        if (const auto* scene = file.castBlock<MBDFConsoleDataBlock>(it)) {
            (void)list->addConsoleData(scene, false);
        }
    }
    emit list->consoleDataListUpdated();
    return MBDF_OK;
}

bool ConsoleFiles::loadSceneList(const QString& path, ConsoleDataList* list, int& recovered)
{
    recovered = 0;
    if (list == nullptr) {
        return false;
    }
    // A link or anything but a regular file is never written over, so there is nothing to
    // keep: it is read as it is, or not at all.
    const QFileInfo info(path);
    // False covers both a successful import and a path with nothing to keep, so it does not by
    // itself mean failure. A regular file that reads well but is of another kind also goes on to
    // recovery.
    if (!failed(importFromFile(QString(), path, list)) || !info.exists() || info.isSymLink() || !info.isFile()) {
        return false;
    }
    std::vector<uint8_t> bytes;
    const SafeSave::Result read = SafeSave::readFile(nativePath(path), bytes, kMaxRecoveryBytes);
    // A failed read is logged but does not return, so the result is still true and the caller
    // keeps the file.
    if (!read) {
        qCWarning(tkData).noquote() << "scene list not recovered:" << QString::fromStdString(read.message);
    }
    list->clearListOfConsoleDataRef();
    recovered = recoverScenes(bytes, *list);
    qCWarning(tkData) << "scene list damaged:" << path << "scenes recovered:" << recovered;
    emit list->consoleDataListUpdated();
    return true;
}

// The file is put together in memory first: top block, info block, then the scenes in list order,
// which is the order an import reads them back.
MBDFResult ConsoleFiles::exportToFile(const QString& folder, const QString& name, const ConsoleDataList* list,
                                      bool isHidden, bool isReadOnly)
{
    if (list == nullptr) {
        return MBDF_E_GENERAL;
    }
    uint8_t uuid[16];
    (void)UtilityFuncForMBDF_TK46::createMBDFTopBlockFormatUuid(uuid, sizeof uuid);
    MBDF file;
    MBDFResult r = file.initialize(kFileType, kProduct, 0, uuid, sizeof uuid);

    QString date;
    QString time;
    (void)UtilityFuncForMBDF_TK46::createMBDFFormatDateStrFromQDateTime(DataModels::now(), date, time);
    MBDFFileInfoBlock info;
    (void)info.initialize(date.toStdString(), time.toStdString(), toUtf8(name), isHidden, isReadOnly);
    r |= file.insertBlock(MBDF::BLOCKINDEX_TAIL, info);
    for (const ConsoleData* scene : list->listOfConsoleDataRef()) {
        r |= file.insertBlock(MBDF::BLOCKINDEX_TAIL, scene->getConsoleDataBlock());
    }
    // If a block could not be added, nothing is written and a file already at the target stays
    // untouched.
    if (failed(r)) {
        return r;
    }
    const std::string path = MBDF::makeFullPath(nativePath(folder).c_str(), nativePath(name).c_str());
    r |= file.writeAll(path.c_str(), nullptr, nullptr);
    if (failed(r)) {
        qCWarning(tkData) << "console file not written:" << QString::fromStdString(path) << Qt::hex << r;
        return r;
    }
    (void)update();
    return r;
}

/*
 * Stores pad sounds together with mixer parameters, one file for each set, and manages a folder of
 * such files as a list. SoundPadFileData remembers only folder, name, title, date and uuid; sounds
 * and parameters are read from disk again when asked for. SoundPadFileDataList owns these objects
 * and announces changes through soundPadFileDataListUpdated. Its QML entry points call the
 * Callback methods, which do the work at once through the underscore methods and return a ready
 * future. An import unpacks into a staging folder and swaps files by renaming; an export deflates
 * the entries in parallel while the pack is being written.
 */
#include "data/models/SoundPadFileData.h"

#include <QAudioFormat>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/SoundData.h"
#include "audio/SoundPadIOUtils.h"
#include "audio/WaveFile.h"
#include "data/FileAccessor.h"
#include "data/FileFailure.h"
#include "data/MBDF.h"
#include "data/MBDFFileBlock.h"
#include "data/MBDFFileInfoBlock.h"
#include "data/MBDFPadWavBlock.h"
#include "data/MBDFSmdChunkDataBlock.h"
#include "data/UtilityFuncForMBDF_TK46.h"
#include "data/models/DataClock.h"
#include "data/models/DataLog.h"
#include "data/models/JSBridge.h"
#include "data/models/MixerLookup.h"
#include "data/models/ParallelJobs.h"
#include "mixer/device/ChangeSource.h"
#include "mixer/device/TK46AbstractDevice.h"

using namespace FILECACHE;

namespace {

// Type and product are written into each file and compared on reading, so changing either makes
// existing files fail as WrongKind.
constexpr const char* kFileType = "Pad";
constexpr const char* kProduct = "TK46";
// kLibraryChunk is the name used with the parameter database, kChunkID the label stored in the
// file. The label is read back but recall does not compare it.
constexpr const char* kLibraryChunk = "SPLib";
constexpr const char* kChunkID = "PadParams";
constexpr const char* kPackEntry = "PadFile";
const QString kExtension = QStringLiteral(".tk46pad");

// The MBDF calls and std::rename take paths as bytes, so names are put into the encoding Qt uses
// for file names. QFile::decodeName is the way back.
std::string nativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QByteArray toByteArray(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The date with whole seconds, as the file keeps it.
QDateTime wholeSeconds(const QDateTime& dateTime)
{
    // For example, 12:00:07.900 becomes 12:00:07.000, so a new entry's date has no fraction that
    // would be lost on reading it from the file.
    return QDateTime::fromSecsSinceEpoch(dateTime.toSecsSinceEpoch());
}

MBDFResult fileInfo(const QDateTime& date, const QString& title, MBDFFileInfoBlock& info)
{
    QString day;
    QString time;
    (void)UtilityFuncForMBDF_TK46::createMBDFFormatDateStrFromQDateTime(date, day, time);
    // The title is stored as UTF-8 because initToFile reads it with QString::fromStdString, which
    // expects that. setTitle has to encode it the same way.
    return info.initialize(day.toStdString(), time.toStdString(), title.toUtf8().toStdString(), false, false);
}

// A pad sound with no samples, for a pad the file holds no readable sound for.
SoundPadIO::SoundData* silentSound()
{
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    // Made without a parent; soundDataList hands it over to the JavaScript engine.
    auto* sound = new SoundPadIO::SoundData;
    SoundPadIO::Utils::setClip(*sound, AudioKit::AudioClip(QByteArray(), format));
    return sound;
}

// Reads a whole sound-pad file into file; None when it is one, else why not. A pack shares the
// kind and the extension but is not a pad set.
FileFailure readSoundPadFile(MBDF& file, const std::string& path)
{
    // Passing true reads the blocks' data as well; _importFile passes false to get the layout
    // alone.
    if (failed(file.readAll(path.c_str(), true, nullptr, nullptr)) || !file.isValid()) {
        return unreadableFileFailure(path);
    }
    if (!file.isSameProductName(kProduct) || !file.isSameFileType(kFileType)) {
        return FileFailure::WrongKind;
    }
    // A pack passes the two checks above, so a single file block anywhere is what tells it apart.
    for (auto it = file.begin(); it != file.end(); ++it) {
        if (file.castBlock<MBDFFileBlock>(it) != nullptr) {
            return FileFailure::WrongKind;
        }
    }
    return FileFailure::None;
}

// Reads the pack entry at offset with a handle of its own and writes its file below destDir.
MBDFResult extractEntry(const std::string& packPath, uint64_t offset, const std::string& destDir)
{
    // The jobs of an import run side by side. With a shared handle, one job's seek would move the
    // read position under another.
    FileAccessor file;
    if (failed(file.open(packPath.c_str(), FileAccessor::ExistingReadOnly)) ||
        failed(file.seek(FileAccessor::Begin, int64_t(offset)))) {
        return MBDF_E_FILE;
    }
    MBDFFileBlock entry;
    const MBDFResult r = entry.readFromFile(file, true);
    if (failed(r)) {
        return r;
    }
    // The pack may have changed since its layout was read.
    if (entry.blockTag() != MBDFFileBlock::kTag) {
        return MBDF_E_FORMAT;
    }
    return entry.exportFile(destDir.c_str());
}

// A pack entry whose bytes are read and deflated by a job on another thread: the pack waits
// for them only when it comes to write the entry, and drops them once written.
class PreparedEntry final : public MBDFFileBlock {
public:
    // The result starts as a failure, so a payload that no job has filled is not taken for an
    // entry without data.
    struct Payload {
        std::unique_ptr<uint8_t[]> bytes;
        uint64_t size = 0;
        MBDFResult result = MBDF_E_GENERAL;
    };

    // Only a reference is kept, so the payload must stay at its address until the pack has been
    // written.
    explicit PreparedEntry(Payload& payload) : m_payload(payload) {}
    PreparedEntry(const PreparedEntry&) = delete;
    PreparedEntry& operator=(const PreparedEntry&) = delete;

    // Called once the jobs exist, which is after the entry has gone into the pack. Until then
    // m_jobs is null and sourcePayload fails.
    void setJob(DataModels::ParallelJobs* jobs, int index)
    {
        m_jobs = jobs;
        m_index = index;
    }

protected:
    // Waits for the entry's own job, so the order in the pack does not depend on which job ends
    // first: if job 2 is done before job 0, its bytes stay in their payload until it is their
    // turn. A second call fails, as the first one has moved the bytes out.
    MBDFResult sourcePayload(std::unique_ptr<uint8_t[]>& payload, uint64_t& size) override
    {
        if (m_jobs == nullptr || !m_jobs->waitFor(m_index)) {
            return MBDF_E_GENERAL;
        }
        m_jobs = nullptr;  // the bytes are handed over once
        if (failed(m_payload.result)) {
            return m_payload.result;
        }
        payload = std::move(m_payload.bytes);
        size = m_payload.size;
        return MBDF_OK;
    }

private:
    Payload& m_payload;
    DataModels::ParallelJobs* m_jobs = nullptr;
    int m_index = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

SoundPadFileData::SoundPadFileData(QObject* parent) : QObject(parent)
{
}

// Makes a name-based uuid from the parameters, title, date and sounds, so equal content gives an
// equal uuid. The order of the parts and their encodings belong to the result: changing them would
// give existing content a different uuid at its next rename.
QUuid SoundPadFileData::contentUuid(const QByteArray& chunk, const QString& title, const QDateTime& date,
                                    const QList<QByteArray>& wavs)
{
    QByteArray name = chunk;
    name += title.toLocal8Bit();
    // The text form goes down to the second. The same pads saved under one title get two uuids
    // when the saves fall in different seconds, and one uuid within the same second.
    name += date.toString(Qt::TextDate).toLocal8Bit();
    for (const QByteArray& wav : wavs) {
        name += wav;
    }
    return QUuid::createUuidV5(QUuid(), name);
}

// The name depends on the uuid alone, so a new title, which changes the uuid, also means a new
// file name.
QString SoundPadFileData::fileNameFor(const QUuid& uuid)
{
    QString text;
    (void)UtilityFuncForMBDF_TK46::getStrUuidForFileNameFromQUuid(uuid, text);
    return text + kExtension;
}

bool SoundPadFileData::readFile(MBDF& file) const
{
    // An object that was never loaded, or whose file was deleted, has no name, and its reads end
    // here.
    if (m_fileName.isEmpty()) {
        return false;
    }
    const std::string path = MBDF::makeFullPath(nativePath(m_dir).c_str(), nativePath(m_fileName).c_str());
    return readSoundPadFile(file, path) == FileFailure::None;
}

// deleteFile ends with this, so a caller that still needs the folder or the old name has to copy
// them first.
void SoundPadFileData::clear()
{
    m_dir.clear();
    m_fileName.clear();
    m_title.clear();
    m_date = QDateTime();
    m_uuid = QUuid();
}

// Builds the file in memory from the mixer's current parameters and the given sounds, then writes
// it under a name made from its content. pads must have exactly kPadCount elements. An element
// that is not a sound counts as an empty pad, but a sound that cannot be turned into a wave fails
// the whole call. Folder and file name are set only after a successful write, so a new object that
// failed here has no file.
MBDFResult SoundPadFileData::initToCurrent(const QString& dir, const QString& deviceID, const QString& title,
                                           const QVariantList& pads)
{
    if (pads.size() != kPadCount) {
        return MBDF_E_GENERAL;
    }
    const auto mixer = DataModels::findMixer(deviceID);
    if (mixer == nullptr) {
        return MBDF_E_GENERAL;
    }
    // The time is taken once because the field, the uuid and the info block have to agree:
    // setTitle later works out a new uuid from the stored date.
    const QDateTime date = wholeSeconds(DataModels::now());
    m_date = date;
    m_title = title;
    const std::vector<uint8_t> chunk = mixer->parameterDB().getChunkData(kLibraryChunk);
    if (chunk.empty()) {
        return MBDF_E_GENERAL;
    }

    // Each sound keeps its pad number, whatever the pads before it hold.
    QList<QByteArray> wavs;
    // Holds the pad number for each element of wavs. With sounds on pads 0 and 5 only, wavs has
    // two elements and padNumbers is {0, 5}.
    QList<int> padNumbers;
    for (int pad = 0; pad < kPadCount; ++pad) {
        auto* sound = qobject_cast<SoundPadIO::SoundData*>(pads[pad].value<QObject*>());
        if (sound == nullptr) {
            continue;
        }
        std::unique_ptr<AudioKit::AudioClip> clip(SoundPadIO::Utils::toClip(*sound));
        QByteArray wav;
        QBuffer buffer(&wav);
        if (clip == nullptr || !buffer.open(QIODevice::WriteOnly) || !AudioKit::writeWave(buffer, *clip)) {
            return MBDF_E_GENERAL;
        }
        wavs.append(wav);
        padNumbers.append(pad);
    }
    // This needs the finished waves and has to come before file.initialize, which puts the uuid
    // into the top block.
    m_uuid = contentUuid(toByteArray(chunk), title, date, wavs);

    uint8_t uuid[16];
    (void)UtilityFuncForMBDF_TK46::getMBDFTopBlockUuidFromQUuid(m_uuid, uuid, sizeof uuid);
    MBDF file;
    MBDFResult r = file.initialize(kFileType, kProduct, 0, uuid, sizeof uuid);
    MBDFFileInfoBlock info;
    // The results from here on are gathered with |= and tested once after the loop, so a step that
    // fails is still seen there.
    r |= fileInfo(date, title, info);
    r |= file.insertBlock(MBDF::BLOCKINDEX_TAIL, info);
    MBDFSmdChunkDataBlock chunkBlock;
    r |= chunkBlock.initialize(kChunkID, chunk.data(), uint32_t(chunk.size()));
    r |= file.insertBlock(MBDF::BLOCKINDEX_TAIL, chunkBlock);
    for (int i = 0; i < wavs.size(); ++i) {
        MBDFPadWavBlock pad;
        r |= pad.initialize(padNumbers[i], std::vector<uint8_t>(wavs[i].begin(), wavs[i].end()));
        r |= file.insertBlock(MBDF::BLOCKINDEX_TAIL, pad);
    }
    // An incomplete file would show up in the list at the next reload although the add failed.
    if (failed(r)) {
        return r;
    }
    const QString name = fileNameFor(m_uuid);
    r |= file.writeAll(MBDF::makeFullPath(nativePath(dir).c_str(), nativePath(name).c_str()).c_str(), nullptr, nullptr);
    // Only now does the object stand for a file on disk that readFile and deleteFile can work
    // with.
    if (!failed(r)) {
        m_dir = dir;
        m_fileName = name;
    }
    return r;
}

// Loads uuid, title and date from an existing file and leaves the fields alone when the file is
// refused. refusal may be null; otherwise it receives the reason, or None on success. The uuid is
// taken from the top block and not worked out again from the content.
MBDFResult SoundPadFileData::initToFile(const QString& dir, const QString& fileName, FileFailure* refusal)
{
    MBDF file;
    const std::string path = MBDF::makeFullPath(nativePath(dir).c_str(), nativePath(fileName).c_str());
    const FileFailure why = readSoundPadFile(file, path);
    if (refusal != nullptr) {
        *refusal = why;
    }
    if (why != FileFailure::None) {
        return MBDF_E_GENERAL;
    }
    QUuid uuid;
    (void)UtilityFuncForMBDF_TK46::getQUuidFromMBDFTopBlockUuid(uuid, file.uuid(), file.uuidSize());
    m_uuid = uuid;
    // If there are several info blocks the last one counts; without one, title and date stay as
    // they were.
    for (auto it = file.begin(); it != file.end(); ++it) {
        if (const auto* info = file.castBlock<MBDFFileInfoBlock>(it)) {
            m_title = QString::fromStdString(info->title());
            m_date = UtilityFuncForMBDF_TK46::getQDateTimeFromMBDFFormatDateStr(
                QString::fromStdString(info->creationDate()), QString::fromStdString(info->creationTime()));
        }
    }
    m_dir = dir;
    m_fileName = fileName;
    return MBDF_OK;
}

// Gives the first parameter chunk of the file and its label. Both outputs are set only on success,
// and a file without such a chunk is a failure.
MBDFResult SoundPadFileData::getFileChunkData(QByteArray& data, QString& chunkID) const
{
    MBDF file;
    if (!readFile(file)) {
        return MBDF_E_GENERAL;
    }
    for (auto it = file.begin(); it != file.end(); ++it) {
        const auto* block = file.castBlock<MBDFSmdChunkDataBlock>(it);
        if (block == nullptr) {
            continue;
        }
        // The announced size is checked against the bytes held before anything is allocated.
        const uint64_t size = block->chunkDataSize();
        // A prefix of kPrefixSize bytes is counted in dataSize() along with the chunk, so the two
        // together have to fit.
        if (size + MBDFSmdChunkDataBlock::kPrefixSize > block->dataSize()) {
            return MBDF_E_FORMAT;
        }
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        const MBDFResult r = block->chunkData(reinterpret_cast<uint8_t*>(bytes.data()), uint32_t(size));
        if (failed(r)) {
            return r;
        }
        data = bytes;
        chunkID = QString::fromStdString(block->chunkID());
        return r;
    }
    return MBDF_E_GENERAL;
}

// On success wavs has kPadCount elements, indexed by pad, and an empty one means a pad without a
// usable sound. A bad block costs only its own sound, so the rest of the set can still be used.
// When two usable blocks name the same pad, the later one wins.
MBDFResult SoundPadFileData::getFileWavData(QList<QByteArray>& wavs) const
{
    MBDF file;
    if (!readFile(file)) {
        return MBDF_E_GENERAL;
    }
    QList<QByteArray> out(kPadCount);
    for (auto it = file.begin(); it != file.end(); ++it) {
        const auto* block = file.castBlock<MBDFPadWavBlock>(it);
        if (block == nullptr) {
            continue;
        }
        // The pad number comes from the file and is used as an index further down, so it must lie
        // between 0 and kPadCount - 1.
        if (block->padNo() < 0 || block->padNo() >= kPadCount) {
            qCWarning(tkData) << "sound-pad file" << m_fileName << "holds a sound for no pad; it is skipped";
            continue;
        }
        std::vector<uint8_t> bytes;
        if (!block->isValid() || failed(block->wavData(bytes))) {
            // The log counts pads from 1, so padNo() 0 appears as pad 1.
            qCWarning(tkData) << "sound-pad file" << m_fileName << "pad" << block->padNo() + 1
                              << "has no usable sound; the pad is left silent";
            continue;
        }
        out[block->padNo()] = toByteArray(bytes);
    }
    wavs = out;
    return MBDF_OK;
}

// A file that is already gone counts as a failure. The fields are cleared only when the file was
// really removed; until then the object still refers to it.
MBDFResult SoundPadFileData::deleteFile()
{
    const QString path = QDir(m_dir).filePath(m_fileName);
    if (m_fileName.isEmpty() || !QFile::exists(path)) {
        return MBDF_E_GENERAL;
    }
    if (!QFile::remove(path)) {
        return MBDF_E_GENERAL;
    }
    clear();
    return MBDF_OK;
}

// Loads the stored parameters into the mixer. The database is not touched unless the file could be
// read and its chunk has at least one byte. The sounds are not part of this; they are fetched
// through soundDataList.
MBDFResult SoundPadFileData::recall(const QString& deviceID)
{
    const auto mixer = DataModels::findMixer(deviceID);
    if (mixer == nullptr) {
        return MBDF_E_GENERAL;
    }
    QByteArray bytes;
    QString chunkID;
    if (failed(getFileChunkData(bytes, chunkID)) || bytes.isEmpty()) {
        return MBDF_E_GENERAL;
    }
    TK46::TK46ParameterDB& db = mixer->parameterDB();
    if (!db.recallChunkData(std::vector<uint8_t>(bytes.begin(), bytes.end()), kLibraryChunk, nullptr)) {
        return MBDF_E_GENERAL;
    }
    // Listeners are told after the whole chunk has been taken over, so they do not see a
    // half-recalled state. The source lets them tell a recall from another kind of change.
    TK46::ChangeSource source{this, TK46::ChangeSource::Recall};
    db.notifyDirtyParameters(&source);
    return MBDF_OK;
}

// Title, uuid and file name hang together, so a rename writes a complete new file, deletes the old
// one and loads this object from the new one. The other blocks are written back as they were read.
MBDFResult SoundPadFileData::setTitle(const QString& title)
{
    QByteArray chunk;
    QString chunkID;
    QList<QByteArray> wavs;
    if (failed(getFileChunkData(chunk, chunkID)) || failed(getFileWavData(wavs))) {
        return MBDF_E_GENERAL;
    }
    // The uuid covers the sounds actually stored, in pad order.
    QList<QByteArray> stored;
    for (const QByteArray& wav : wavs) {
        if (!wav.isEmpty()) {
            stored.append(wav);
        }
    }
    const QUuid uuid = contentUuid(chunk, title, m_date, stored);
    MBDF file;
    if (!readFile(file)) {
        return MBDF_E_GENERAL;
    }
    uint8_t raw[16];
    (void)UtilityFuncForMBDF_TK46::getMBDFTopBlockUuidFromQUuid(uuid, raw, sizeof raw);
    // The uuid in the top block has to change together with the title, since initToFile takes it
    // from there.
    if (failed(file.topBlock().initialize(kFileType, kProduct, 0, raw, sizeof raw))) {
        return MBDF_E_GENERAL;
    }
    for (auto it = file.begin(); it != file.end(); ++it) {
        if (auto* info = file.castBlock<MBDFFileInfoBlock>(it)) {
            if (failed(info->setTitle(title.toUtf8().toStdString()))) {
                return MBDF_E_GENERAL;
            }
        }
    }
    // Copied because deleteFile clears both fields, while initToFile below still needs the folder.
    const QString dir = m_dir;
    const QString oldName = m_fileName;
    const QString newName = fileNameFor(uuid);
    MBDFResult r = file.writeAll(MBDF::makeFullPath(nativePath(dir).c_str(), nativePath(newName).c_str()).c_str(),
                                 nullptr, nullptr);
    // Returning here, before the delete, means that a failed write under a new name leaves the old
    // file in place and this object still referring to it.
    if (failed(r)) {
        return r;
    }
    // With an unchanged name the write has already replaced the file itself, and deleting it would
    // remove the only copy.
    if (newName != oldName) {
        r |= deleteFile();
    }
    (void)initToFile(dir, newName);
    return r;
}

// Gives one sound object for each pad, in pad order. A pad that is empty, or whose wave cannot be
// read, gets a silent one, so list positions still match pad numbers. The list is empty only when
// the file as a whole could not be read.
QVariantList SoundPadFileData::soundDataList() const
{
    QList<QByteArray> wavs;
    if (failed(getFileWavData(wavs))) {
        return {};
    }
    QVariantList out;
    for (QByteArray& wav : wavs) {
        QBuffer buffer(&wav);
        std::unique_ptr<AudioKit::AudioClip> clip;
        if (!wav.isEmpty() && buffer.open(QIODevice::ReadOnly)) {
            clip = AudioKit::readWave(buffer);
        }
        SoundPadIO::SoundData* sound = nullptr;
        if (clip != nullptr) {
            sound = new SoundPadIO::SoundData;
            SoundPadIO::Utils::setClip(*sound, *clip);
        } else {
            sound = silentSound();
        }
        // The objects have no parent and the list holds plain pointers, so the JavaScript engine's
        // garbage collector is made responsible for deleting them.
        QJSEngine::setObjectOwnership(sound, QJSEngine::JavaScriptOwnership);
        out.append(QVariant::fromValue(static_cast<QObject*>(sound)));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

SoundPadFileDataList::SoundPadFileDataList(QObject* parent) : QObject(parent)
{
}

SoundPadFileDataList::~SoundPadFileDataList()
{
    clearSoundPadFileDataList();
}

// m_files is emptied before the objects are deleted, so it holds no dangling pointers while they
// go. No signal is sent here; the reload sends one when the new list is ready.
void SoundPadFileDataList::clearSoundPadFileDataList()
{
    const QList<SoundPadFileData*> files = std::move(m_files);
    // A moved-from list is only sure to be valid, not empty, hence the explicit clear.
    m_files.clear();
    qDeleteAll(files);
}

bool SoundPadFileDataList::isValidDir() const
{
    return !m_dir.isEmpty() && QFileInfo(m_dir).isDir();
}

void SoundPadFileDataList::setSoundPadFileDir(const QString& dir)
{
    m_dir = dir;
    reloadCurrentSoundPadFilesDir();
}

// Keeps the oldest entry first by inserting before the first entry with a later date. With entries
// from 10:00 and 12:00, a new one from 11:00 gives minus one hour, then plus one hour, and goes in
// at index 1. An equal date gives 0, so the newcomer goes behind the entry it equals.
void SoundPadFileDataList::insertByDate(SoundPadFileData* data)
{
    for (int i = 0; i < m_files.size(); ++i) {
        if (data->date().msecsTo(m_files[i]->date()) > 0) {
            m_files.insert(i, data);
            return;
        }
    }
    m_files.append(data);
}

// Rebuilds the list from the folder, which makes earlier entry pointers and indexes invalid. When
// the folder is not there, the old list stays and no signal is sent. A file that cannot be loaded
// is left out with a warning and does not stop the others.
void SoundPadFileDataList::reloadCurrentSoundPadFilesDir()
{
    if (!isValidDir()) {
        return;
    }
    const QStringList names = QDir(m_dir).entryList({QStringLiteral("*") + kExtension});
    clearSoundPadFileDataList();
    for (const QString& name : names) {
        std::unique_ptr<SoundPadFileData> data(new (std::nothrow) SoundPadFileData);
        FileFailure refusal = FileFailure::None;
        if (data == nullptr || failed(data->initToFile(m_dir, name, &refusal))) {
            qCWarning(tkData) << "sound-pad file left out of the list:" << name << fileFailureKey(refusal);
            continue;
        }
        insertByDate(data.release());
    }
    emit soundPadFileDataListUpdated(Refresh, {});
}

QVariantList SoundPadFileDataList::soundPadFileDataList() const
{
    QVariantList out;
    for (const SoundPadFileData* data : m_files) {
        out.append(QVariantMap{{QStringLiteral("name"), data->title()},
                               {QStringLiteral("date"), data->date().toString(Qt::TextDate)},
                               {QStringLiteral("uuid"), data->uuid().toString()}});
    }
    return out;
}

// The file is written before the entry is listed, so a listed entry starts out with a file on
// disk. It is appended without insertByDate, since its date is the current time.
MBDFResult SoundPadFileDataList::_addSoundPadFileData(const QString& deviceID, const QString& title,
                                                      const QVariantList& dataList)
{
    if (m_files.size() >= kMaxFiles || !isValidDir()) {
        return MBDF_E_GENERAL;
    }
    std::unique_ptr<SoundPadFileData> data(new (std::nothrow) SoundPadFileData);
    if (data == nullptr) {
        return MBDF_E_GENERAL;
    }
    const MBDFResult r = data->initToCurrent(m_dir, deviceID, title, dataList);
    // A uuid that is already listed means the same content once more, and the add is refused so
    // that it does not appear twice.
    for (const SoundPadFileData* listed : m_files) {
        if (listed->uuid() == data->uuid()) {
            return MBDF_E_GENERAL;
        }
    }
    if (failed(r)) {
        return r;
    }
    m_files.append(data.release());
    emit soundPadFileDataListUpdated(Add, {{QStringLiteral("index"), int(m_files.size() - 1)},
                                           {QStringLiteral("name"), title}});
    return MBDF_OK;
}

// The file is deleted first, and if that fails the entry stays in the list. The Remove signal
// comes from removeSoundPadFileDataCallback, so another caller would have to send it itself.
MBDFResult SoundPadFileDataList::_removeSoundPadFileData(int index)
{
    if (index < 0 || index >= m_files.size()) {
        return MBDF_E_GENERAL;
    }
    if (failed(m_files[index]->deleteFile())) {
        return MBDF_E_GENERAL;
    }
    delete m_files.takeAt(index);
    return MBDF_OK;
}

// The date does not change, so the entry keeps its place and Modify can name the same index. A bad
// index or a failed rename sends no signal.
void SoundPadFileDataList::renameTitle(int index, const QString& title)
{
    if (index < 0 || index >= m_files.size()) {
        return;
    }
    if (failed(m_files[index]->setTitle(title))) {
        return;
    }
    // The title is read from the entry, which setTitle has just loaded again from the new file.
    emit soundPadFileDataListUpdated(Modify, {{QStringLiteral("index"), index},
                                              {QStringLiteral("name"), m_files[index]->title()}});
}

MBDFResult SoundPadFileDataList::_recall(int index, const QString& deviceID)
{
    if (index < 0 || index >= m_files.size()) {
        return MBDF_E_GENERAL;
    }
    return failed(m_files[index]->recall(deviceID)) ? MBDF_E_GENERAL : MBDF_OK;
}

QVariantList SoundPadFileDataList::soundDataList(int index) const
{
    if (index < 0 || index >= m_files.size()) {
        return {};
    }
    return m_files[index]->soundDataList();
}

bool SoundPadFileDataList::isPackEntryName(const std::string& name)
{
    // A plain name in the folder, listed by the reload: not hidden, with the list's extension.
    const std::string extension = kExtension.toStdString();
    // The extension has 8 characters, so a name needs at least 9, as in a.tk46pad. The size test
    // has to stand before compare, because for a shorter name the unsigned start position would
    // wrap round.
    return MBDFFileBlock::isSafeEntryName(name) && name[0] != '.' && name.size() > extension.size() &&
           name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

// Replaces the listed files by those of a pack, in stages: check the layout and names, extract and
// test in a staging folder, move the old files to a backup, move the new ones in, then reload and
// compare. Up to the first rename the folder is not touched, and a failure after that calls undo.
// The reason for a refusal goes to FileFailureNote, from where noting picks it up.
MBDFResult SoundPadFileDataList::_importFile(const QString& path)
{
    if (!isValidDir()) {
        FileFailureNote::note(FileFailure::Other);
        return MBDF_E_GENERAL;
    }
    // Only the layout is read here; the entries' data is read by the extraction below.
    MBDF pack;
    const std::string packPath = nativePath(path);
    if (failed(pack.readAll(packPath.c_str(), false, nullptr, nullptr)) || !pack.isValid()) {
        FileFailureNote::note(unreadableFileFailure(packPath));
        return MBDF_E_FORMAT;
    }
    if (!pack.isSameProductName(kProduct) || !pack.isSameFileType(kFileType)) {
        FileFailureNote::note(FileFailure::WrongKind);
        return MBDF_E_GENERAL;
    }
    // The entries by file name, in the order the names first appear. Entries sharing a name
    // are extracted one after the other, so the last one is what the folder gets. One entry
    // the folder cannot take refuses the whole pack: a part of it would replace every file.
    QStringList incoming;
    // offsets[i] belongs to incoming[i]. Entries named a, b, a at offsets 10, 20 and 30 give
    // incoming {a, b} and offsets {{10, 30}, {20}}.
    std::vector<std::vector<uint64_t>> offsets;
    for (auto it = pack.begin(); it != pack.end(); ++it) {
        const auto* entry = pack.castBlock<MBDFFileBlock>(it);
        if (entry == nullptr) {
            continue;
        }
        const std::string name = entry->fileName();
        if (entry->isDir() || !isPackEntryName(name)) {
            qCWarning(tkData) << "pack not imported; entry name not taken:" << QString::fromStdString(name);
            FileFailureNote::note(entry->isDir() ? FileFailure::WrongKind : FileFailure::UnsafeName);
            return MBDF_E_FORMAT;
        }
        const QString fileName = QFile::decodeName(name.c_str());
        const qsizetype at = incoming.indexOf(fileName);
        if (at < 0) {
            incoming.append(fileName);
            offsets.push_back({pack.offset(it)});
        } else {
            offsets[size_t(at)].push_back(pack.offset(it));
        }
    }
    // A single sound-pad file shares the kind and the extension: it has no entries.
    if (incoming.isEmpty()) {
        FileFailureNote::note(FileFailure::WrongKind);
        return MBDF_E_GENERAL;
    }

    // Every entry is extracted beside the folder and loaded before anything in the folder
    // changes, so a damaged pack or a full disk leaves the user's files as they were.
    const QFileInfo folder(m_dir);
    // For the folder /data/pads both names start with /data/.pads, which puts the temporary
    // folders next to it and so normally on the same file system, as std::rename needs.
    // QTemporaryDir deletes each one with whatever it still holds when this method returns.
    const QString base = folder.absoluteDir().filePath(QStringLiteral(".") + folder.fileName());
    QTemporaryDir staging(base + QStringLiteral(".import-XXXXXX"));
    QTemporaryDir backup(base + QStringLiteral(".previous-XXXXXX"));
    if (!staging.isValid() || !backup.isValid()) {
        FileFailureNote::note(FileFailure::Other);
        return MBDF_E_FILE;
    }
    // Inflating and writing the entries is nearly all of the work; each name is done on its own.
    const QString stagingDir = staging.path();
    const std::string stagingPath = nativePath(stagingDir);
    // After the first failure the entries not yet started are left alone.
    std::vector<MBDFResult> results(offsets.size(), MBDF_OK);
    std::vector<FileFailure> refusals(offsets.size(), FileFailure::None);
    std::atomic<bool> stop{false};
    // Job i writes only results[i] and refusals[i], and the stop flag is atomic, so no lock is
    // needed. Both vectors have their full size beforehand, since growing one would move its
    // elements while jobs use them.
    const bool ran = DataModels::forEachInParallel(int(offsets.size()), [&](int i) {
        MBDFResult& result = results[size_t(i)];
        // Entries with the same name stay in one job; in separate jobs they would write the same
        // staging file at the same time.
        for (const uint64_t offset : offsets[size_t(i)]) {
            // Leaving early keeps this result at MBDF_OK. That hides nothing, because the job that
            // set stop has stored a failure which the loop after the jobs finds.
            if (stop.load()) {
                return;
            }
            result = extractEntry(packPath, offset, stagingPath);
            if (failed(result)) {
                // What the disk said, when it said it, is noted already and comes first.
                refusals[size_t(i)] =
                    result == MBDF_E_FILE || result == MBDF_E_MEMORY ? FileFailure::Other : FileFailure::Damaged;
                stop.store(true);
                return;
            }
        }
        // The file is read back once, after the last entry of that name, as that is the one to be
        // moved in. An entry that is itself a pack is refused here as WrongKind.
        MBDF check;
        refusals[size_t(i)] = readSoundPadFile(check, nativePath(QDir(stagingDir).filePath(incoming.at(i))));
        if (refusals[size_t(i)] != FileFailure::None) {
            result = MBDF_E_FORMAT;
            stop.store(true);
        }
    });
    if (!ran) {
        qCWarning(tkData) << "pack not imported; extraction stopped";
        FileFailureNote::note(FileFailure::Other);
        return MBDF_E_GENERAL;
    }
    // The names are checked in pack order, so when several failed, the first of them gives the
    // reason and the return value.
    for (size_t i = 0; i < results.size(); ++i) {
        if (failed(results[i])) {
            qCWarning(tkData) << "pack not imported; entry unusable:" << incoming.at(qsizetype(i))
                              << fileFailureKey(refusals[i]) << Qt::hex << results[i];
            FileFailureNote::note(refusals[i]);
            return results[i];
        }
    }

    // Set the listed files aside, and any file the pack's would replace; move the new ones
    // in; undo all of it on any failure.
    QStringList setAside;
    QStringList movedIn;
    const QDir target(m_dir);
    // The new files are removed before the old ones come back: a name can be in both lists, and
    // the other order would delete the file just restored. Each list holds only moves that
    // succeeded, so undo fits any point reached.
    auto undo = [&]() {
        for (const QString& name : movedIn) {
            (void)QFile::remove(target.filePath(name));
        }
        for (const QString& name : setAside) {
            (void)std::rename(nativePath(backup.filePath(name)).c_str(), nativePath(target.filePath(name)).c_str());
        }
    };
    // The second loop adds files that are in the folder but not in the list. If a is listed, c was
    // left out at loading, and the pack brings a and c, then replaced is {a, c}.
    QStringList replaced;
    for (const SoundPadFileData* listed : m_files) {
        replaced.append(listed->fileName());
    }
    for (const QString& name : incoming) {
        if (!replaced.contains(name) && QFileInfo::exists(target.filePath(name))) {
            replaced.append(name);
        }
    }
    for (const QString& name : replaced) {
        if (std::rename(nativePath(target.filePath(name)).c_str(), nativePath(backup.filePath(name)).c_str()) != 0) {
            // errno has to be read before undo, whose own file calls may change it.
            FileFailureNote::noteErrno(errno);
            undo();
            return MBDF_E_FILE;
        }
        setAside.append(name);
    }
    for (const QString& name : incoming) {
        if (std::rename(nativePath(staging.filePath(name)).c_str(), nativePath(target.filePath(name)).c_str()) != 0) {
            FileFailureNote::noteErrno(errno);
            undo();
            return MBDF_E_FILE;
        }
        movedIn.append(name);
    }
    // The replaced files go (with the backup folder) only once the new list reads back whole.
    reloadCurrentSoundPadFilesDir();
    QStringList listed;
    for (const SoundPadFileData* data : m_files) {
        listed.append(data->fileName());
    }
    // The reload leaves out a file it cannot load without reporting failure, so each new name is
    // looked up in the list. If one is missing, undo has to run before the second reload, which
    // then lists the old files again.
    for (const QString& name : incoming) {
        if (!listed.contains(name)) {
            qCWarning(tkData) << "pack not imported; not listed after the move:" << name;
            undo();
            reloadCurrentSoundPadFilesDir();
            FileFailureNote::note(FileFailure::Other);
            return MBDF_E_FILE;
        }
    }
    return MBDF_OK;
}

// The order of the set-up matters: payloads first, then the entries that refer to them, then the
// jobs that fill them, then setJob for each entry, and last writeAll, which draws the bytes. The
// pack gets a uuid of its own, the current date and an empty title.
MBDFResult SoundPadFileDataList::_exportFile(const QString& path)
{
    uint8_t uuid[16];
    (void)UtilityFuncForMBDF_TK46::createMBDFTopBlockFormatUuid(uuid, sizeof uuid);
    MBDF pack;
    MBDFResult r = pack.initialize(kFileType, kProduct, 0, uuid, sizeof uuid);
    MBDFFileInfoBlock info;
    r |= fileInfo(DataModels::now(), QString(), info);
    r |= pack.insertBlock(MBDF::BLOCKINDEX_TAIL, info);
    if (failed(r)) {
        return r;
    }
    // Deflating the entries is nearly all of the work, and each one stands alone: they are
    // deflated side by side, and each is written to the pack, in list order, as soon as it is
    // ready, while the later ones are still being deflated.
    std::vector<std::string> dirs;
    // Folders and names are copied into plain strings so that the jobs need neither m_files nor
    // its objects.
    std::vector<std::string> names;
    for (const SoundPadFileData* data : m_files) {
        dirs.push_back(nativePath(data->dir()));
        names.push_back(nativePath(data->fileName()));
    }
    // Created at full size before any entry refers to an element, as growing the vector later
    // would leave those references dangling.
    std::vector<PreparedEntry::Payload> payloads(names.size());
    // Plain pointers for the setJob calls below. The blocks themselves belong to the pack once
    // insertBlock has taken them over.
    std::vector<PreparedEntry*> entries;
    for (size_t i = 0; i < names.size(); ++i) {
        std::unique_ptr<PreparedEntry> entry(new (std::nothrow) PreparedEntry(payloads[i]));
        if (entry == nullptr) {
            return MBDF_E_MEMORY;
        }
        // Described only (the file must be there); its data comes from payloads[i].
        r |= entry->initialize(kPackEntry, false, dirs[i].c_str(), names[i].c_str(), false,
                               MBDFFileBlock::DefaultCompression, 0);
        if (failed(r)) {
            return r;
        }
        entries.push_back(entry.get());
        r |= pack.insertBlock(MBDF::BLOCKINDEX_TAIL, std::move(entry));
        if (failed(r)) {
            return r;
        }
    }
    // The jobs touch only their payload, never a block, and end before the payloads go.
    DataModels::ParallelJobs jobs(int(names.size()), [&](int i) {
        PreparedEntry::Payload& p = payloads[size_t(i)];
        p.result = MBDFFileBlock::readPayload(dirs[size_t(i)].c_str(), names[size_t(i)].c_str(),
                                              MBDFFileBlock::DefaultCompression, 0, p.bytes, p.size);
    });
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i]->setJob(&jobs, int(i));
    }
    // Each entry waits for its own job during this call, so a file that could not be read shows up
    // in this result.
    r |= pack.writeAll(nativePath(path).c_str(), nullptr, nullptr);
    return r;
}

// ---------------------------------------------------------------------------------------------

std::future<bool> SoundPadFileDataList::addSoundPadFileDataCallback(const QString& deviceID, const QString& title,
                                                                    const QVariantList& dataList)
{
    return JSBridge::ready(_addSoundPadFileData(deviceID, title, dataList) == MBDF_OK);
}

std::future<bool> SoundPadFileDataList::removeSoundPadFileDataCallback(int index)
{
    const bool ok = _removeSoundPadFileData(index) == MBDF_OK;
    if (ok) {
        // The index is the one the entry had before it was removed; later entries have already
        // moved down by one.
        emit soundPadFileDataListUpdated(Remove, {{QStringLiteral("index"), index}});
    }
    return JSBridge::ready(ok);
}

// Runs an import or export and keeps the reason of its failure in m_lastFailure. An empty path is
// reported as NotFound without running the operation, and a success empties the reason.
// lastFailureChanged is sent only when the text differs, so failing twice for the same reason
// gives one signal.
bool SoundPadFileDataList::noting(MBDFResult (SoundPadFileDataList::*operation)(const QString&), const QString& path)
{
    // Has to exist before the operation starts, because failedKey is asked afterwards for what was
    // noted in the meantime.
    FileFailureNote note;
    const bool ok = !path.isEmpty() && (this->*operation)(path) == MBDF_OK;
    QString failure;
    if (!ok) {
        failure = path.isEmpty() ? fileFailureKey(FileFailure::NotFound) : note.failedKey();
        qCWarning(tkData) << "sound-pad files:" << path << "failed:" << failure;
    }
    if (failure != m_lastFailure) {
        m_lastFailure = failure;
        emit lastFailureChanged();
    }
    return ok;
}

std::future<bool> SoundPadFileDataList::importFileCallback(const QString& path)
{
    return JSBridge::ready(noting(&SoundPadFileDataList::_importFile, path));
}

std::future<bool> SoundPadFileDataList::exportFileCallback(const QString& path)
{
    return JSBridge::ready(noting(&SoundPadFileDataList::_exportFile, path));
}

std::future<bool> SoundPadFileDataList::recallCallback(int index, const QString& deviceID)
{
    return JSBridge::ready(_recall(index, deviceID) == MBDF_OK);
}

// The argument is evaluated first, so the file has been written and the Add signal sent before the
// callback is even bound. The work is done in the caller's thread.
void SoundPadFileDataList::addSoundPadFileData(const QString& deviceID, const QString& title,
                                               const QVariantList& dataList, const QJSValue& callback)
{
    JSBridge::bindCallback(this, addSoundPadFileDataCallback(deviceID, title, dataList), callback);
}

void SoundPadFileDataList::removeSoundPadFileData(int index, const QJSValue& callback)
{
    JSBridge::bindCallback(this, removeSoundPadFileDataCallback(index), callback);
}

// toLocalFile gives an empty string for a URL that is not a local file, which noting then reports
// as NotFound.
void SoundPadFileDataList::importFile(const QUrl& filePathUrl, const QJSValue& callback)
{
    JSBridge::bindCallback(this, importFileCallback(filePathUrl.toLocalFile()), callback);
}

void SoundPadFileDataList::exportFile(const QUrl& filePathUrl, const QJSValue& callback)
{
    JSBridge::bindCallback(this, exportFileCallback(filePathUrl.toLocalFile()), callback);
}

void SoundPadFileDataList::recall(int index, const QString& deviceID, const QJSValue& callback)
{
    JSBridge::bindCallback(this, recallCallback(index, deviceID), callback);
}

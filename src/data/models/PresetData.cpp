/*
 * Moves presets between a mixer's parameter database, objects in memory and ".tk46preset" files.
 * On capture the kind number picks a table row, the named library chunk is read from the mixer and
 * kept under the preset chunk id; on recall that stored id leads back to the library chunk. The
 * list keys its presets by uuid text and shares one map between loading, look-up, adding and
 * removal, so it stays empty until the folders are synced. Files are built block by block in
 * memory before anything is written, and reading fills a preset only after the whole file has been
 * accepted.
 */
#include "data/models/PresetData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstring>
#include <new>
#include <vector>

#include "data/MBDF.h"
#include "data/MBDFFileInfoBlock.h"
#include "data/UtilityFuncForMBDF_TK46.h"
#include "data/models/DataClock.h"
#include "data/models/DataLog.h"
#include "data/models/MixerLookup.h"
#include "mixer/device/ChangeSource.h"
#include "mixer/device/TK46AbstractDevice.h"

using namespace FILECACHE;

namespace Preset {

namespace {

// One row per preset kind. The text goes into the file and tells the kind on reading, so changing
// one cuts existing files off from their kind.
struct Kind {
    const char* text;
    const char* chunkID;
    const char* library;
};
// The position of a row is its PresetCategory number, so the order must follow the enum: 6 gives
// "CH2 MI Amp Preset", "Ch2MIAmpSimPreset" and "CH2MIAmpLib". A row too many does not compile, but
// a missing one does and leaves null pointers at the end.
constexpr Kind kKinds[kCategoryCount] = {
    {"CH1 Simple Preset", "Ch1SimplePreset", "CH1SimpleLib"},
    {"CH1 Voice Preset", "Ch1VoicePreset", "CH1VoiceLib"},
    {"CH1 Voice VT Preset", "Ch1VoiceVTPreset", "CH1VoiceVTLib"},
    {"CH1 MI Preset", "Ch1MIPreset", "CH1MILib"},
    {"CH2 Voice Preset", "Ch2VoicePreset", "CH2VoiceLib"},
    {"CH2 MI Preset", "Ch2MIPreset", "CH2MILib"},
    {"CH2 MI Amp Preset", "Ch2MIAmpSimPreset", "CH2MIAmpLib"},
    {"FX1 Preset", "FX1Preset", "FX1Lib"},
    {"FX2 Preset", "FX2Preset", "FX2Lib"},
    {"PadRev Preset", "PadRevPreset", "SPFXLib"},
};

}  // namespace

const char* categoryText(PresetCategory category)
{
    // The range test keeps a number cast from outside from reading past the table.
    return isCategory(category) ? kKinds[category].text : "";
}

const char* presetChunkID(PresetCategory category)
{
    return isCategory(category) ? kKinds[category].chunkID : "";
}

const char* libraryChunk(const std::string& presetChunkID)
{
    // The comparison is exact and minds case: chunk ids begin with "Ch1" where the library names
    // begin with "CH1".
    for (const Kind& kind : kKinds) {
        if (presetChunkID == kind.chunkID) {
            return kind.library;
        }
    }
    // Ids read from a file can end here, so recall tests for null. The capture side needs no test,
    // as its id comes from the same table.
    return nullptr;
}

}  // namespace Preset

namespace {

// Both names go into each file's header and are demanded again on import; with either one changed,
// files written before are refused.
constexpr const char* kFileType = "Preset";
constexpr const char* kProduct = "TK46";

std::string nativePath(const QString& path)
{
    // The block file reader and writer take a char path, so the name is turned into the bytes Qt
    // uses for file names.
    return QFile::encodeName(path).toStdString();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

PresetData::PresetData(QObject* parent) : QObject(parent) {}

MBDFResult PresetData::initToBlock(const QUuid& uuid, const MBDFPresetInfoBlock& info,
                                   const QList<MBDFSmdChunkDataBlock>& chunks)
{
    // Takes the parts as they are, without checks. The accessors below test the info block
    // themselves and fall back to empty or zero values.
    m_uuid = uuid;
    m_info = info;
    m_chunks = chunks;
    return MBDF_OK;
}

MBDFResult PresetData::initToCurrent(const QUuid& uuid, const QString& deviceID, int category, const QString& name,
                                     bool isFactory)
{
    if (!Preset::isCategory(category)) {
        return MBDF_E_GENERAL;
    }
    // The uuid and the info are set before the mixer is read, so a failed capture leaves the
    // object half new. The caller must then drop it, as addNewPreset does.
    m_uuid = uuid;
    MBDFPresetInfoBlock info;
    const MBDFResult r = info.initialize(Preset::categoryText(Preset::PresetCategory(category)),
                                         name.toUtf8().toStdString(),
                                         isFactory ? MBDFPresetInfoBlock::Factory : MBDFPresetInfoBlock::User, 0);
    // A name or text the info block refuses ends here with the block's own code, before m_info is
    // touched.
    if (failed(r)) {
        return r;
    }
    m_info = info;
    return updateChunkDataBlockList(deviceID, category);
}

// The new block is built completely before m_chunks is replaced, so on failure the chunks held
// before stay as they were.
MBDFResult PresetData::updateChunkDataBlockList(const QString& deviceID, int category)
{
    if (!Preset::isCategory(category)) {
        return MBDF_E_GENERAL;
    }
    // The shared pointer keeps the mixer alive until this method returns, though the registry lock
    // was held for the look-up only.
    const auto mixer = DataModels::findMixer(deviceID);
    if (mixer == nullptr) {
        return MBDF_E_GENERAL;
    }
    // Two look-ups in a row: category 0 gives "Ch1SimplePreset", and that gives "CH1SimpleLib",
    // the chunk read from the mixer.
    const char* chunkID = Preset::presetChunkID(Preset::PresetCategory(category));
    const std::vector<uint8_t> bytes = mixer->parameterDB().getChunkData(Preset::libraryChunk(chunkID));
    // No bytes count as a failed capture, so an empty chunk never replaces a usable one.
    if (bytes.empty()) {
        return MBDF_E_GENERAL;
    }
    MBDFSmdChunkDataBlock block;
    // The block carries the preset chunk id, not the library name; recall needs that id to find
    // its way back.
    if (failed(block.initialize(chunkID, bytes.data(), uint32_t(bytes.size())))) {
        return MBDF_E_GENERAL;
    }
    // A captured preset holds exactly one chunk, even if the one read from a file held several.
    m_chunks = {block};
    return MBDF_OK;
}

// Takes the mixer's present state into an existing preset, keeping its uuid, name and rating. Only
// the object in memory changes; writing the file is up to the caller.
MBDFResult PresetData::store(const QString& deviceID, int category)
{
    if (!m_info.isValid()) {
        return MBDF_E_GENERAL;
    }
    return updateChunkDataBlockList(deviceID, category);
}

QString PresetData::presetName() const
{
    // fromStdString decodes UTF-8, the encoding in which names are handed to the info block.
    return m_info.isValid() ? QString::fromStdString(m_info.presetName()) : QString();
}

QString PresetData::presetCategory() const
{
    return m_info.isValid() ? QString::fromStdString(m_info.presetCategory()) : QString();
}

uint8_t PresetData::presetType() const
{
    return m_info.isValid() ? uint8_t(m_info.presetType()) : 0;
}

bool PresetData::isFactory() const
{
    // This is the type stored in the info block. Whether a preset may be removed or renamed goes
    // by the folder it was read from, not by this.
    return m_info.isValid() && m_info.presetType() == MBDFPresetInfoBlock::Factory;
}

uint8_t PresetData::rating() const
{
    return m_info.isValid() ? m_info.rating() : 0;
}

MBDFResult PresetData::setPresetName(const QString& name)
{
    if (!m_info.isValid()) {
        return MBDF_E_GENERAL;
    }
    // Changes the object only; the file keeps the old name until the preset is exported again.
    return m_info.setPresetName(name.toUtf8().toStdString());
}

MBDFResult PresetData::setRating(uint8_t rating)
{
    if (!m_info.isValid()) {
        return MBDF_E_GENERAL;
    }
    return m_info.setRating(rating);
}

// Chunks are recalled in list order and a failure is only remembered, so the result can be an
// error although some chunks did reach the mixer.
MBDFResult PresetData::recall(const QString& deviceID) const
{
    if (!m_info.isValid()) {
        return MBDF_E_GENERAL;
    }
    const auto mixer = DataModels::findMixer(deviceID);
    if (mixer == nullptr) {
        return MBDF_E_GENERAL;
    }
    TK46::TK46ParameterDB& db = mixer->parameterDB();
    bool ok = true;
    for (const MBDFSmdChunkDataBlock& block : m_chunks) {
        // The announced size is outside input: it is checked against the bytes held before
        // anything is allocated, and a block too short for it never reaches the mixer.
        const uint64_t size = block.chunkDataSize();
        // The sum is made in 64 bits, so a size near the 32-bit limit cannot wrap to a small one.
        // A block announcing 100 bytes passes only if it holds 100 plus the prefix.
        if (size == 0 || size + MBDFSmdChunkDataBlock::kPrefixSize > block.dataSize()) {
            qCWarning(tkData) << "preset" << presetName() << "not usable: a chunk is empty or short";
            ok = false;
            continue;
        }
        // The test above bounds this allocation by what the block really holds.
        std::vector<uint8_t> bytes(size);
        if (failed(block.chunkData(bytes.data(), uint32_t(bytes.size())))) {
            ok = false;
            continue;
        }
        // The id comes from the file and may name no known kind; the null test must come before
        // the name is used.
        const char* library = Preset::libraryChunk(block.chunkID());
        if (library == nullptr) {
            ok = false;
            continue;
        }
        if (!db.recallChunkData(bytes, library, nullptr)) {
            ok = false;
        }
    }
    // The chunk already went to a connected mixer whole; the observers hear every change once.
    TK46::ChangeSource source{const_cast<PresetData*>(this), TK46::ChangeSource::Recall};
    // Runs after a partial failure too, since the chunks that did go in have changed parameters
    // the observers must hear of.
    db.notifyDirtyParameters(&source);
    return ok ? MBDF_OK : MBDF_E_GENERAL;
}

// ---------------------------------------------------------------------------------------------

PresetDataList::PresetDataList(const QString& factoryFolder, const QString& userFolder, QObject* parent)
    : QObject(parent), m_factoryFolder(factoryFolder), m_userFolder(userFolder)
{
    QDir().mkpath(userFolder);
}

PresetDataList::~PresetDataList() = default;

MBDFResult PresetDataList::syncWithLocalFiles()
{
    // This destroys every PresetData in the list, so pointers got from find must not be kept
    // across a sync.
    m_presets.clear();
    (void)appendPresets(m_factoryFolder, true, m_presets);
    (void)appendPresets(m_userFolder, false, m_presets);
    // Sent after both folders are read, so a slot that queries the list sees it complete. A folder
    // that gave nothing is no error here.
    emit presetDataListUpdated();
    return MBDF_OK;
}

MBDFResult PresetDataList::appendPresets(const QString& folder, bool fromFactory, PresetMap& map)
{
    // QDir takes an empty path as the current directory, which would load whatever presets lie
    // there.
    if (folder.isEmpty()) {
        return MBDF_OK;
    }
    // Without a sort argument QDir sorts by name, ignoring case, so which of two files with the
    // same uuid is read first does not change from run to run.
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.tk46preset")});
    for (const QString& name : names) {
        std::unique_ptr<PresetData> preset(new (std::nothrow) PresetData);
        if (preset == nullptr) {
            continue;
        }
        // One unreadable file is logged and passed over; the rest of the folder still loads.
        if (failed(importFromFile(folder, name, *preset))) {
            qCInfo(tkData) << "preset file skipped:" << name;
            continue;
        }
        // The key is the uuid stored inside the file, whatever the file is called. It is taken
        // before the preset is moved into the map.
        const QString key = preset->uuidText();
        if (map.find(key) != map.end()) {
            continue;  // the first one read stays
        }
        map.emplace(key, PresetInfo{std::move(preset), fromFactory});
    }
    return MBDF_OK;
}

QStringList PresetDataList::presetUuids(unsigned int categoryMask) const
{
    QStringList out;
    for (const auto& [key, info] : m_presets) {
        if (info.preset == nullptr) {
            continue;
        }
        const QString kind = info.preset->presetCategory();
        for (int n = 0; n < Preset::kCategoryCount; ++n) {
            // Mask 0x300 has the bits of kinds 0 and 1, so it picks "CH1 Simple Preset" and "CH1
            // Voice Preset". A preset whose text is in no table row is not listed under any mask.
            if ((categoryMask & Preset::categoryMask(n)) != 0 &&
                kind == QLatin1String(Preset::categoryText(Preset::PresetCategory(n)))) {
                out.append(key);
                break;
            }
        }
    }
    return out;
}

MBDFResult PresetDataList::addNewPreset(const QString& deviceID, int category, const QString& name, bool isFactory,
                                        const QString&)
{
    std::unique_ptr<PresetData> preset(new (std::nothrow) PresetData);
    if (preset == nullptr) {
        return MBDF_E_GENERAL;
    }
    if (failed(preset->initToCurrent(QUuid::createUuid(), deviceID, category, name, isFactory))) {
        return MBDF_E_GENERAL;
    }
    // The file is written before the map is changed, so a failed write leaves no preset that would
    // be gone after the next sync.
    const MBDFResult r = exportToFile(m_userFolder, *preset, false);
    if (failed(r)) {
        return r;
    }
    // Read before the move in the next line, which leaves preset null.
    const QString key = preset->uuidText();
    m_presets[key] = PresetInfo{std::move(preset), false};
    return r;
}

MBDFResult PresetDataList::removePreset(const QString& uuidText)
{
    const auto it = m_presets.find(uuidText);
    if (it == m_presets.end() || it->second.preset == nullptr) {
        return MBDF_E_GENERAL;
    }
    // A user file may carry a factory preset's uuid; that never drops the factory preset.
    if (it->second.fromFactoryFolder) {
        return MBDF_E_GENERAL;
    }
    // The name is built as fileName builds it, and the two must stay alike. The file goes first:
    // if it cannot be deleted, the preset stays listed, as it would return at the next sync
    // anyway.
    if (!QFile::remove(m_userFolder + QLatin1Char('/') + uuidText + QStringLiteral(".tk46preset"))) {
        return MBDF_E_GENERAL;
    }
    m_presets.erase(it);
    return MBDF_OK;
}

QString PresetDataList::fileName(const QUuid& uuid)
{
    // The uuid text takes 38 characters with braces and hyphens, the extension 11.
    return uuid.toString() + QStringLiteral(".tk46preset");
}

MBDFResult PresetDataList::exportToFile(const QString& folder, const PresetData& preset, bool readOnly)
{
    return writePresetFile(folder, preset, readOnly, DataModels::now());
}

MBDFResult PresetDataList::writePresetFile(const QString& folder, const PresetData& preset, bool readOnly,
                                           const QDateTime& created)
{
    uint8_t uuid[16];
    (void)UtilityFuncForMBDF_TK46::getMBDFTopBlockUuidFromQUuid(preset.uuid(), uuid, sizeof uuid);
    MBDF file;
    // From here on the codes are merged with |= and tested once before writing. The merged value
    // tells that a step failed, not which one.
    MBDFResult r = file.initialize(kFileType, kProduct, 0, uuid, sizeof uuid);

    const QString name = fileName(preset.uuid());
    QString date;
    QString time;
    (void)UtilityFuncForMBDF_TK46::createMBDFFormatDateStrFromQDateTime(created, date, time);
    MBDFFileInfoBlock info;
    // readOnly is recorded in the file info block; no file permission is set here.
    r |= info.initialize(date.toStdString(), time.toStdString(), name.toUtf8().toStdString(), false, readOnly);
    // Each block goes to the tail, so the order in the file is file info, preset info, then the
    // chunks in list order.
    r |= file.insertBlock(MBDF::BLOCKINDEX_TAIL, info);

    MBDFPresetInfoBlock presetInfo;
    // The info block is built anew from the accessors, so kind text, name, type and rating are
    // what reaches the file.
    r |= presetInfo.initialize(preset.presetCategory().toUtf8().toStdString(), preset.presetName().toUtf8().toStdString(),
                               MBDFPresetInfoBlock::PresetType(preset.presetType()), preset.rating());
    r |= file.insertBlock(MBDF::BLOCKINDEX_TAIL, presetInfo);
    for (const MBDFSmdChunkDataBlock& chunk : preset.chunkBlocks()) {
        r |= file.insertBlock(MBDF::BLOCKINDEX_TAIL, chunk);
    }
    // Tested before writeAll, so a file with a missing or refused block is never put on disk.
    if (failed(r)) {
        return r;
    }
    const std::string path = nativePath(folder + QLatin1Char('/') + name);
    r |= file.writeAll(path.c_str(), nullptr, nullptr);
    if (failed(r)) {
        qCWarning(tkData) << "preset file not written:" << QString::fromStdString(path) << Qt::hex << r;
    }
    return r;
}

MBDFResult PresetDataList::importFromFile(const QString& folder, const QString& fileName, PresetData& preset)
{
    const QString path = folder + QLatin1Char('/') + fileName;
    // The reader works on native files only; a resource is read from a temporary copy.
    std::unique_ptr<QTemporaryFile> copy;
    QString nativeFile = path;
    // A Qt resource path (":/...") is not native. The temporary copy is deleted with its object,
    // so it is declared at function level to outlast the read.
    if (!QFileInfo(path).isNativePath()) {
        copy.reset(QTemporaryFile::createNativeFile(path));
        if (copy == nullptr) {
            return MBDF_E_GENERAL;
        }
        nativeFile = copy->fileName();
    }
    MBDF file;
    if (failed(file.readAll(nativePath(nativeFile).c_str(), true, nullptr, nullptr))) {
        return MBDF_E_GENERAL;
    }
    if (!file.isValid()) {
        return MBDF_E_GENERAL;
    }
    // Console and sound-pad files share the product, not the kind: they hold no preset.
    if (!file.isSameProductName(kProduct) || !file.isSameFileType(kFileType)) {
        qCWarning(tkData) << "not a preset file; left out:" << fileName;
        return MBDF_E_GENERAL;
    }
    QUuid uuid;
    (void)UtilityFuncForMBDF_TK46::getQUuidFromMBDFTopBlockUuid(uuid, file.uuid(), file.uuidSize());
    MBDFPresetInfoBlock info;
    QList<MBDFSmdChunkDataBlock> chunks;
    // The blocks may come in any order. Chunks keep their file order, a later preset info block
    // replaces an earlier one, and blocks of other types are passed over.
    for (auto it = file.begin(); it != file.end(); ++it) {
        if (const auto* block = file.castBlock<MBDFPresetInfoBlock>(it)) {
            info = *block;
        } else if (const auto* chunk = file.castBlock<MBDFSmdChunkDataBlock>(it)) {
            // Kept, so that a recall of the preset fails instead of doing nothing.
            if (!chunk->isValid()) {
                qCWarning(tkData) << "preset file" << fileName << "holds an empty chunk; the preset cannot be recalled";
            }
            chunks.append(*chunk);
        }
    }
    // The first point at which the caller's preset is touched; a refused file leaves it unchanged.
    return preset.initToBlock(uuid, info, chunks);
}

const PresetDataList::PresetInfo* PresetDataList::find(const QString& uuidText) const
{
    const auto it = m_presets.find(uuidText);
    // An entry without a preset counts as not found, so callers may use entry->preset untested.
    // The pointer leads into the map and ends with the removal of that entry or a sync.
    return it == m_presets.end() || it->second.preset == nullptr ? nullptr : &it->second;
}

#pragma once
// Presets: the settings of one section of the mixer (a channel's processing, an effect, the
// pads' reverb) stored as a copy of its library chunk in a ".tk46preset" block data file.
// PresetData is one preset in memory; PresetDataList is the library over the read-only
// factory folder and the user folder. GUI thread only. Results are the block data file
// library's codes: test with failed().
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <unordered_map>

#include "data/MBDFPresetInfoBlock.h"
#include "data/MBDFResult.h"
#include "data/MBDFSmdChunkDataBlock.h"

namespace Preset {

// Numbered as PresetCategoryID; the mask of kind n is 0x100 << n.
enum PresetCategory : int {
    CH1Simple = 0,
    CH1Voice = 1,
    CH1VoiceVT = 2,
    CH1MI = 3,
    CH2Voice = 4,
    CH2MI = 5,
    CH2MIAmp = 6,
    FX1 = 7,
    FX2 = 8,
    PadRev = 9,
};
constexpr int kCategoryCount = 10;
constexpr bool isCategory(int n) { return n >= 0 && n < kCategoryCount; }
constexpr unsigned int categoryMask(int n) { return 0x100u << n; }

// The kind text stored in the file, which tells a preset's kind.
const char* categoryText(PresetCategory category);
// The chunk id inside the preset file.
const char* presetChunkID(PresetCategory category);
// The mixer-model chunk a preset chunk id is captured from and recalled into; null for an
// id that is not a preset chunk.
const char* libraryChunk(const std::string& presetChunkID);

}  // namespace Preset

class PresetData : public QObject {
    Q_OBJECT
public:
    explicit PresetData(QObject* parent = nullptr);

    FILECACHE::MBDFResult initToBlock(const QUuid& uuid, const FILECACHE::MBDFPresetInfoBlock& info,
                                      const QList<FILECACHE::MBDFSmdChunkDataBlock>& chunks);
    // A new preset from the current state of the mixer behind deviceID.
    FILECACHE::MBDFResult initToCurrent(const QUuid& uuid, const QString& deviceID, int category,
                                        const QString& name, bool isFactory);
    // Replaces the chunks by the kind's library chunk read from the mixer.
    FILECACHE::MBDFResult updateChunkDataBlockList(const QString& deviceID, int category);
    FILECACHE::MBDFResult store(const QString& deviceID, int category);

    QUuid uuid() const { return m_uuid; }
    QString uuidText() const { return m_uuid.toString(); }
    QString presetName() const;
    QString presetCategory() const;
    uint8_t presetType() const;
    bool isFactory() const;
    uint8_t rating() const;
    FILECACHE::MBDFResult setPresetName(const QString& name);
    FILECACHE::MBDFResult setRating(uint8_t rating);

    // Writes every chunk into the mixer, then reports the changed parameters to its observers
    // as a recall. A chunk that cannot be read or has no library chunk fails the recall but
    // does not stop the others.
    FILECACHE::MBDFResult recall(const QString& deviceID) const;

    const FILECACHE::MBDFPresetInfoBlock& infoBlock() const { return m_info; }
    const QList<FILECACHE::MBDFSmdChunkDataBlock>& chunkBlocks() const { return m_chunks; }

private:
    QUuid m_uuid;
    FILECACHE::MBDFPresetInfoBlock m_info;
    QList<FILECACHE::MBDFSmdChunkDataBlock> m_chunks;
};

class PresetDataList : public QObject {
    Q_OBJECT
public:
    struct PresetInfo {
        std::unique_ptr<PresetData> preset;
        bool fromFactoryFolder = false;
    };
    using PresetMap = std::unordered_map<QString, PresetInfo>;

    // Creates the user folder with its parents.
    PresetDataList(const QString& factoryFolder, const QString& userFolder, QObject* parent = nullptr);
    ~PresetDataList() override;

    // Reloads both folders, factory first: a factory preset wins over a user file of the same
    // uuid. Emits presetDataListUpdated.
    FILECACHE::MBDFResult syncWithLocalFiles();
    FILECACHE::MBDFResult appendPresets(const QString& folder, bool fromFactory, PresetMap& map);

    // The uuid texts of the presets whose kind bit is in the mask, unordered.
    QStringList presetUuids(unsigned int categoryMask) const;
    // Captures, writes into the user folder and adds a preset; nothing is added on failure.
    FILECACHE::MBDFResult addNewPreset(const QString& deviceID, int category, const QString& name, bool isFactory,
                                       const QString& unused = QString());
    // Removes a user preset and its file; presets of the factory folder are never removed.
    FILECACHE::MBDFResult removePreset(const QString& uuidText);

    // The file name of a preset: its uuid text with braces and the extension, 49 characters.
    static QString fileName(const QUuid& uuid);
    static FILECACHE::MBDFResult exportToFile(const QString& folder, const PresetData& preset, bool readOnly);
    // As exportToFile, dated `created` rather than now: the factory set is built this way so
    // that it comes out the same byte for byte.
    static FILECACHE::MBDFResult writePresetFile(const QString& folder, const PresetData& preset, bool readOnly,
                                                 const QDateTime& created);
    static FILECACHE::MBDFResult importFromFile(const QString& folder, const QString& fileName, PresetData& preset);

    const PresetInfo* find(const QString& uuidText) const;
    int count() const { return int(m_presets.size()); }
    QString factoryFolder() const { return m_factoryFolder; }
    QString userFolder() const { return m_userFolder; }

signals:
    void presetDataListUpdated();

private:
    QString m_factoryFolder;
    QString m_userFolder;
    PresetMap m_presets;
};

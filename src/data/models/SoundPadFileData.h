#pragma once
// Sound-pad files: the six pads' settings (the "SPLib" chunk) and their sounds as WAV files,
// with a title and a creation date, in a ".tk46pad" block data file named by a uuid made
// from its content. SoundPadFileData is one such file; SoundPadFileDataList is the files of
// one folder as QML sees them, with packs that carry the whole set between computers.
// GUI thread only. Results are the block data file library's codes: test with failed().
#include <QByteArray>
#include <QDateTime>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>

#include <future>
#include <string>

#include "data/FileFailure.h"
#include "data/MBDFResult.h"

namespace FILECACHE {
class MBDF;
}

class SoundPadFileData : public QObject {
    Q_OBJECT
public:
    static constexpr int kPadCount = 6;

    explicit SoundPadFileData(QObject* parent = nullptr);

    // Makes and writes a new file from the mixer's pad settings and six pad sounds (each a
    // SoundPadIO::SoundData; an element that is none leaves its pad without a sound). Nothing
    // is written unless every block was built.
    FILECACHE::MBDFResult initToCurrent(const QString& dir, const QString& deviceID, const QString& title,
                                        const QVariantList& pads);
    // Loads the metadata of an existing file: one that reads whole, of this product and of
    // the sound-pad kind, and not a pack. refusal (when given) receives why not.
    FILECACHE::MBDFResult initToFile(const QString& dir, const QString& fileName,
                                     FILECACHE::FileFailure* refusal = nullptr);
    // Renames: the file gets a new uuid and name; the old file goes only once the new exists.
    FILECACHE::MBDFResult setTitle(const QString& title);
    FILECACHE::MBDFResult getFileChunkData(QByteArray& data, QString& chunkID) const;
    // Six WAV files by pad number; an empty array for a pad without one.
    FILECACHE::MBDFResult getFileWavData(QList<QByteArray>& wavs) const;
    FILECACHE::MBDFResult deleteFile();
    // Writes the stored pad settings into the mixer and reports the changes as a recall.
    FILECACHE::MBDFResult recall(const QString& deviceID);
    // Six new parentless SoundPadIO::SoundData, by pad; a pad without a readable sound gives
    // an empty 48 kHz mono 16-bit one, so every sound stays on its own pad.
    QVariantList soundDataList() const;

    QString dir() const { return m_dir; }
    QString fileName() const { return m_fileName; }
    QString title() const { return m_title; }
    QDateTime date() const { return m_date; }
    QUuid uuid() const { return m_uuid; }

    static QUuid contentUuid(const QByteArray& chunk, const QString& title, const QDateTime& date,
                             const QList<QByteArray>& wavs);
    static QString fileNameFor(const QUuid& uuid);

private:
    // Reads the whole file with its data; false for a read error, another product or an
    // invalid file.
    bool readFile(FILECACHE::MBDF& file) const;
    void clear();

    QString m_dir;
    QString m_fileName;
    QString m_title;
    QDateTime m_date;
    QUuid m_uuid;
};

class SoundPadFileDataList : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList soundPadFileDataList READ soundPadFileDataList NOTIFY soundPadFileDataListUpdated)
    Q_PROPERTY(QString soundPadFileDir READ soundPadFileDir WRITE setSoundPadFileDir NOTIFY soundPadFileDataListUpdated)
    // Why the last import or export failed, for the user's message: "disk-full",
    // "permission-denied", "not-found", "wrong-kind", "damaged", "unsafe-name", "failed";
    // empty after success.
    Q_PROPERTY(QString lastFailure READ lastFailure NOTIFY lastFailureChanged)
public:
    enum Operation { Add = 0, Remove = 1, Modify = 2, Refresh = 3 };
    Q_ENUM(Operation)
    static constexpr int kMaxFiles = 9;

    explicit SoundPadFileDataList(QObject* parent = nullptr);
    ~SoundPadFileDataList() override;

    Q_INVOKABLE void addSoundPadFileData(const QString& deviceID, const QString& title, const QVariantList& dataList,
                                         const QJSValue& callback);
    Q_INVOKABLE void removeSoundPadFileData(int index, const QJSValue& callback);
    Q_INVOKABLE void reloadCurrentSoundPadFilesDir();
    Q_INVOKABLE void importFile(const QUrl& filePathUrl, const QJSValue& callback);
    Q_INVOKABLE void exportFile(const QUrl& filePathUrl, const QJSValue& callback);
    Q_INVOKABLE void renameTitle(int index, const QString& title);
    Q_INVOKABLE void recall(int index, const QString& deviceID, const QJSValue& callback);
    Q_INVOKABLE QVariantList soundDataList(int index) const;

    std::future<bool> addSoundPadFileDataCallback(const QString& deviceID, const QString& title,
                                                  const QVariantList& dataList);
    std::future<bool> removeSoundPadFileDataCallback(int index);
    // Replaces the folder's files by the pack's only once every entry was extracted and
    // loaded; any failure leaves the folder as it was. Every entry must be a plain
    // "*.tk46pad" name holding a sound-pad file that reads whole, else nothing changes. The
    // replaced files are kept until the new list has been read back.
    std::future<bool> importFileCallback(const QString& path);
    std::future<bool> exportFileCallback(const QString& path);
    std::future<bool> recallCallback(int index, const QString& deviceID);

    QVariantList soundPadFileDataList() const;
    QString soundPadFileDir() const { return m_dir; }
    QString lastFailure() const { return m_lastFailure; }
    void setSoundPadFileDir(const QString& dir);
    void clearSoundPadFileDataList();
    bool isValidDir() const;
    const QList<SoundPadFileData*>& files() const { return m_files; }
    // The name a pack entry must have to be taken into the folder.
    static bool isPackEntryName(const std::string& name);

signals:
    void soundPadFileDataListUpdated(SoundPadFileDataList::Operation operation, const QVariantMap& data);
    void lastFailureChanged();

private:
    FILECACHE::MBDFResult _addSoundPadFileData(const QString& deviceID, const QString& title,
                                               const QVariantList& dataList);
    FILECACHE::MBDFResult _removeSoundPadFileData(int index);
    FILECACHE::MBDFResult _importFile(const QString& path);
    FILECACHE::MBDFResult _exportFile(const QString& path);
    FILECACHE::MBDFResult _recall(int index, const QString& deviceID);
    void insertByDate(SoundPadFileData* data);
    // Runs an import or export, keeping why it failed in lastFailure.
    bool noting(FILECACHE::MBDFResult (SoundPadFileDataList::*operation)(const QString&), const QString& path);

    QList<SoundPadFileData*> m_files;  // owned
    QString m_dir;
    QString m_lastFailure;
};

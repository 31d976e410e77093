#pragma once
// Stored scenes: one scene (ConsoleData), the ordered list the scene list shows
// (ConsoleDataList), and the ".tk46" console files that hold such lists (ConsoleFiles).
// GUI thread only. Results are the block data file library's codes: test with failed().
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "data/MBDFConsoleDataBlock.h"
#include "data/MBDFResult.h"

struct ConsoleFileInfo {
    QString title;
    QDateTime dateTime;
    QString folder;
    QString fileName;
    bool isHidden = false;
    bool isReadOnly = false;
};

class ConsoleData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitleProperty NOTIFY consoleDataUpdated)
    Q_PROPERTY(QString comment READ comment WRITE setCommentProperty NOTIFY consoleDataUpdated)
    Q_PROPERTY(bool protect READ protect CONSTANT)
public:
    explicit ConsoleData(QObject* parent = nullptr);

    // Captures the "Scene" chunk of the mixer behind deviceID.
    FILECACHE::MBDFResult initToCurrent(const QString& deviceID, const QString& title, const QString& comment,
                                        bool flag = false);
    FILECACHE::MBDFResult initToBlock(const FILECACHE::MBDFConsoleDataBlock& block);

    QString title() const;
    QString comment() const;
    QDateTime date() const;
    QString uuid() const;
    bool protect() const { return false; }
    FILECACHE::MBDFResult setTitle(const QString& text);
    FILECACHE::MBDFResult setComment(const QString& text);

    // Loads the scene into the mixer and reports every changed parameter to its observers.
    FILECACHE::MBDFResult recall(const QString& deviceID);
    const FILECACHE::MBDFConsoleDataBlock& getConsoleDataBlock() const { return m_block; }

signals:
    void consoleDataUpdated();

private:
    void setTitleProperty(const QString& text) { (void)setTitle(text); }
    void setCommentProperty(const QString& text) { (void)setComment(text); }

    FILECACHE::MBDFConsoleDataBlock m_block;
};

class ConsoleDataList : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString deviceID READ deviceID WRITE setDeviceID NOTIFY deviceIDUpdated)
public:
    explicit ConsoleDataList(QObject* parent = nullptr);
    ~ConsoleDataList() override;

    // Appends a capture of the mixer's current scene; a uuid already present is refused.
    FILECACHE::MBDFResult addConsoleData(const QString& deviceID, const QString& title, const QString& comment);
    FILECACHE::MBDFResult addConsoleData(const FILECACHE::MBDFConsoleDataBlock* block, bool notify);
    FILECACHE::MBDFResult removeConsoleData(const QString& uuid);
    void clearListOfConsoleDataRef();
    const QList<ConsoleData*>& listOfConsoleDataRef() const { return m_list; }

    QString deviceID() const { return m_deviceID; }
    void setDeviceID(const QString& id);

signals:
    void consoleDataUpdated();
    void consoleDataListUpdated();
    void deviceIDUpdated();

private:
    bool contains(const QString& uuid) const;
    void append(ConsoleData* data);

    QList<ConsoleData*> m_list;  // owned
    QString m_deviceID;
};

class ConsoleFiles : public QObject {
    Q_OBJECT
public:
    // Creates the folder with its parents.
    explicit ConsoleFiles(const QString& folder, QObject* parent = nullptr);

    FILECACHE::MBDFResult update();
    FILECACHE::MBDFResult updateFileNameIndexTbl();
    QList<ConsoleFileInfo> getFileList(bool excludeHidden, bool excludeReadOnly) const;
    bool existConsoleFile(const QString& folder, const QString& name) const;
    FILECACHE::MBDFResult deleteFileListItem(const QString& fileName);
    FILECACHE::MBDFResult removeFile(const QString& fileName);
    FILECACHE::MBDFResult renameFile(const QString& oldName, const QString& newName);

    // Replaces the list's scenes by those of a "ConsoleFiles" file of this product; anything
    // else leaves the list as it was; why is noted (FileFailureNote).
    FILECACHE::MBDFResult importFromFile(const QString& folder, const QString& name, ConsoleDataList* list);
    // Reads the scene-list file at path into list, at start. A file that is there but does not
    // read whole as a console file is damaged: every scene block in it that still reads whole
    // is recovered into the list (recovered counts them), and true is returned so that the
    // caller keeps the file before anything is written over it. No file: false, empty list.
    bool loadSceneList(const QString& path, ConsoleDataList* list, int& recovered);
    // Writes the list whole through the safe save: a failure leaves the old file.
    FILECACHE::MBDFResult exportToFile(const QString& folder, const QString& name, const ConsoleDataList* list,
                                       bool isHidden, bool isReadOnly);

    QString folder() const { return m_folder; }

signals:
    void consoleFileInfoListUpdated();

private:
    QString m_folder;
    QList<ConsoleFileInfo> m_infos;
    QHash<QString, int> m_index;
};

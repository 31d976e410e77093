#pragma once
// The stored scenes as QML sees them (singleton "SceneList"): save the mixer's state as a
// named scene, rename, delete and recall scenes. Every change writes the whole list to the
// scene-list file; a write that fails is logged, the list stays changed, and it is written
// again with the next change or, at the latest, when the list is destroyed.
#include <QDateTime>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <future>

class ConsoleDataList;
class ConsoleFiles;

namespace SceneManagement {

class SceneMetaData {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QDateTime dateCreated MEMBER dateCreated)
    Q_PROPERTY(QString comment MEMBER comment)
public:
    QString name;
    QDateTime dateCreated;
    QString comment;
    bool operator==(const SceneMetaData& other) const
    {
        return name == other.name && dateCreated == other.dateCreated && comment == other.comment;
    }
};

class SceneListOperation : public QObject {
    Q_OBJECT
public:
    enum Operation { Add = 0, Remove = 1, Modify = 2, Refresh = 3 };
    Q_ENUM(Operation)
};

class SceneList : public QObject {
    Q_OBJECT
    // Each element holds a SceneMetaData.
    Q_PROPERTY(QVariantList scenes READ scenesVariant NOTIFY scenesChanged)
    // What start-up found when the scene-list file could not be read whole, for the user:
    // {"recovered": the scenes read back, "keptAs": where the damaged file is kept (empty when
    // it could not be kept yet)}; an empty map when the file was fine.
    Q_PROPERTY(QVariantMap damagedAtStart READ damagedAtStart NOTIFY damagedAtStartChanged)
public:
    using QObject::QObject;
    QVariantMap damagedAtStart() const { return m_damagedAtStart; }
    void setDamagedAtStart(int recovered, const QString& keptAs);

    Q_INVOKABLE void recall(const QString& deviceID, int index, const QJSValue& callback);
    Q_INVOKABLE void save(const QString& deviceID, const QVariantMap& metaData, const QJSValue& callback);

    virtual QList<SceneMetaData> scenes() const = 0;
    Q_INVOKABLE virtual bool setMetaData(int index, const QVariantMap& metaData) = 0;
    Q_INVOKABLE virtual bool remove(int index) = 0;
    virtual std::future<bool> recall(const QString& deviceID, int index) = 0;
    virtual std::future<bool> save(const QString& deviceID, const QVariantMap& metaData) = 0;

    QVariantList scenesVariant() const;

signals:
    void scenesChanged(int operation, const QVariantMap& args);
    void damagedAtStartChanged();

private:
    QVariantMap m_damagedAtStart;
};

namespace Impl {

class SceneListImpl : public SceneList {
    Q_OBJECT
public:
    SceneListImpl(ConsoleDataList* list, ConsoleFiles* files, const QString& consoleFilePath);
    // Writes the list once more when its last write failed.
    ~SceneListImpl() override;

    QList<SceneMetaData> scenes() const override;
    bool setMetaData(int index, const QVariantMap& metaData) override;
    bool remove(int index) override;
    std::future<bool> recall(const QString& deviceID, int index) override;
    std::future<bool> save(const QString& deviceID, const QVariantMap& metaData) override;

    // Writes the whole list to the scene-list file; false when that failed.
    bool writeList();
    bool writePending() const { return m_writePending; }
    // The scene-list file could not be read whole: it is kept once, beside itself with
    // kUnreadableSuffix, now, or, when that fails, before the first write replaces it (the
    // write is refused until it is kept). keptAs receives the name it is kept under.
    bool keepUnreadableFile(QString* keptAs = nullptr);
    static constexpr const char* kUnreadableSuffix = ".unreadable";

private:
    SceneMetaData metaDataAt(int index) const;

    ConsoleDataList* m_list;
    ConsoleFiles* m_files;
    QString m_path;
    bool m_writePending = false;
    bool m_keepBeforeWrite = false;
};

}  // namespace Impl
}  // namespace SceneManagement

Q_DECLARE_METATYPE(SceneManagement::SceneMetaData)

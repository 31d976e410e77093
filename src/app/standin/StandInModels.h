#pragma once
// Stand-ins for the data-file, preset and sound-pad models the application owns and QML
// reaches. Each has the constructor the application calls and the QML-visible members the
// screens use, and holds nothing: lists are empty and every change or recall reports false.
// Delete this file (and its .cpp) when the real models land.

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

class ConsoleDataList : public QObject {
    Q_OBJECT
public:
    explicit ConsoleDataList(QObject* parent = nullptr);
};

class ConsoleFiles : public QObject {
    Q_OBJECT
public:
    // Makes the console folder, as the real one does.
    explicit ConsoleFiles(const QString& directory, QObject* parent = nullptr);
    // Fills target from the file; the stand-in reads nothing and reports failure.
    bool importFromFile(const QString& directory, const QString& fileName, ConsoleDataList* target);
};

namespace SceneManagement {
class SceneList : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList scenes READ scenes NOTIFY scenesChanged)
public:
    using QObject::QObject;
    QVariantList scenes() const { return {}; }
    Q_INVOKABLE bool setMetaData(int index, const QVariantMap& metaData);
    Q_INVOKABLE bool remove(int index);
    Q_INVOKABLE void recall(const QString& deviceID, int index, const QJSValue& callback);
    Q_INVOKABLE void save(const QString& deviceID, const QVariantMap& metaData, const QJSValue& callback);
signals:
    void scenesChanged(int operation = 0, const QVariantMap& args = {});
};

namespace Impl {
class SceneListImpl : public SceneList {
    Q_OBJECT
public:
    SceneListImpl(ConsoleDataList* list, ConsoleFiles* files, const QString& consoleFilePath);
};
}  // namespace Impl
}  // namespace SceneManagement

namespace ConsoleFileManagement {
class ConsoleFileList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void importFile(const QUrl& filePath, const QJSValue& callback);
    Q_INVOKABLE void exportFile(const QUrl& filePath, const QJSValue& callback);
};

namespace Impl {
class ConsoleFileListImpl : public ConsoleFileList {
    Q_OBJECT
public:
    ConsoleFileListImpl(SceneManagement::SceneList* scenes, ConsoleFiles* files, ConsoleDataList* list,
                        const QString& consoleFilePath);
};
}  // namespace Impl
}  // namespace ConsoleFileManagement

// Sound-pad files in a folder; the screens create their own.
class SoundPadFileDataList : public QObject {
    Q_OBJECT
public:
    explicit SoundPadFileDataList(QObject* parent = nullptr);
};

// The preset library over the factory and user folders.
class PresetDataList : public QObject {
    Q_OBJECT
public:
    // Makes the user folder, as the real one does.
    PresetDataList(const QString& factoryDirectory, const QString& userDirectory, QObject* parent = nullptr);
    void syncWithLocalFiles() {}
};

namespace PresetManagement {
class PresetList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QStringList getPresetIDs(int categoryMask) const;
    Q_INVOKABLE QVariantList getPresets(const QStringList& ids) const;
    Q_INVOKABLE bool remove(const QString& presetID);
    Q_INVOKABLE bool setMetaData(const QString& presetID, const QVariantMap& metaData);
    Q_INVOKABLE void recall(const QString& deviceID, const QString& presetID, const QJSValue& callback);
    Q_INVOKABLE void save(const QString& deviceID, int categoryID, const QVariantMap& metaData,
                          const QJSValue& callback);
signals:
    void presetsChanged(int operation, const QVariantMap& args);
};

namespace Impl {
class PresetListImpl : public PresetList {
    Q_OBJECT
public:
    explicit PresetListImpl(PresetDataList* library);
};
}  // namespace Impl
}  // namespace PresetManagement

namespace StandIn {
// Calls an error-first callback with (null, result), as the real asynchronous calls do on
// completion; a missing callback is allowed.
void settle(const QJSValue& callback, bool result);
}  // namespace StandIn

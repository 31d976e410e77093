#pragma once
// Stand-ins for the preset and sound-pad-file models the application owns and QML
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
// Calls an error-first callback with (null, result) through the script callback bridge, as
// the real asynchronous calls do on completion; a missing callback is allowed.
void settle(QObject* context, const QJSValue& callback, bool result);
}  // namespace StandIn

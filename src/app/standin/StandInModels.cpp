#include "app/standin/StandInModels.h"

#include <QDir>

namespace StandIn {
void settle(const QJSValue& callback, bool result) {
    if (callback.isCallable())
        QJSValue(callback).call({QJSValue(QJSValue::NullValue), QJSValue(result)});
}
}  // namespace StandIn

ConsoleDataList::ConsoleDataList(QObject* parent) : QObject(parent) {}

ConsoleFiles::ConsoleFiles(const QString& directory, QObject* parent) : QObject(parent) {
    QDir().mkpath(directory);
}

bool ConsoleFiles::importFromFile(const QString&, const QString&, ConsoleDataList*) {
    return false;
}

namespace SceneManagement {
bool SceneList::setMetaData(int, const QVariantMap&) {
    return false;
}
bool SceneList::remove(int) {
    return false;
}
void SceneList::recall(const QString&, int, const QJSValue& callback) {
    StandIn::settle(callback, false);
}
void SceneList::save(const QString&, const QVariantMap&, const QJSValue& callback) {
    StandIn::settle(callback, false);
}
Impl::SceneListImpl::SceneListImpl(ConsoleDataList*, ConsoleFiles*, const QString&) : SceneList(nullptr) {}
}  // namespace SceneManagement

namespace ConsoleFileManagement {
void ConsoleFileList::importFile(const QUrl&, const QJSValue& callback) {
    StandIn::settle(callback, false);
}
void ConsoleFileList::exportFile(const QUrl&, const QJSValue& callback) {
    StandIn::settle(callback, false);
}
Impl::ConsoleFileListImpl::ConsoleFileListImpl(SceneManagement::SceneList*, ConsoleFiles*, ConsoleDataList*,
                                               const QString&)
    : ConsoleFileList(nullptr) {}
}  // namespace ConsoleFileManagement

SoundPadFileDataList::SoundPadFileDataList(QObject* parent) : QObject(parent) {}

PresetDataList::PresetDataList(const QString&, const QString& userDirectory, QObject* parent) : QObject(parent) {
    QDir().mkpath(userDirectory);
}

namespace PresetManagement {
QStringList PresetList::getPresetIDs(int) const {
    return {};
}
QVariantList PresetList::getPresets(const QStringList&) const {
    return {};
}
bool PresetList::remove(const QString&) {
    return false;
}
bool PresetList::setMetaData(const QString&, const QVariantMap&) {
    return false;
}
void PresetList::recall(const QString&, const QString&, const QJSValue& callback) {
    StandIn::settle(callback, false);
}
void PresetList::save(const QString&, int, const QVariantMap&, const QJSValue& callback) {
    StandIn::settle(callback, false);
}
Impl::PresetListImpl::PresetListImpl(PresetDataList*) : PresetList(nullptr) {}
}  // namespace PresetManagement

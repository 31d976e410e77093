#include "app/standin/StandInModels.h"

#include <QDir>

#include <future>

#include "data/models/JSBridge.h"

namespace StandIn {
void settle(QObject* context, const QJSValue& callback, bool result) {
    std::promise<bool> promise;
    promise.set_value(result);
    JSBridge::bindCallback(context, promise.get_future(), callback);
}
}  // namespace StandIn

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
    StandIn::settle(this, callback, false);
}
void PresetList::save(const QString&, int, const QVariantMap&, const QJSValue& callback) {
    StandIn::settle(this, callback, false);
}
Impl::PresetListImpl::PresetListImpl(PresetDataList*) : PresetList(nullptr) {}
}  // namespace PresetManagement

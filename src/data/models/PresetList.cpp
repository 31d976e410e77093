/*
 * Turns the calls made from QML into calls on a PresetDataList, with presets named by uuid text,
 * and announces the changes it makes through presetsChanged. The work is done on the calling
 * thread before a method returns, and the futures merely carry its result. Entries found in the
 * library are used within the one call and not kept, since a removal or a sync ends them.
 */
#include "data/models/PresetList.h"

#include "data/models/DataLog.h"
#include "data/models/JSBridge.h"
#include "data/models/PresetData.h"

namespace PresetManagement {

void PresetList::recall(const QString& deviceID, const QString& presetID, const QJSValue& callback)
{
    // The call with two arguments picks the virtual overload, which has done its work by the time
    // bindCallback gets the future.
    JSBridge::bindCallback(this, recall(deviceID, presetID), callback);
}

void PresetList::save(const QString& deviceID, int categoryID, const QVariantMap& metaData, const QJSValue& callback)
{
    JSBridge::bindCallback(this, save(deviceID, categoryID, metaData), callback);
}

namespace Impl {

PresetListImpl::PresetListImpl(PresetDataList* library) : PresetList(nullptr), m_library(library)
{
    // Registered at run time so that Qt can handle the types by name, as a queued connection does.
    qRegisterMetaType<PresetMetaData>();
    qRegisterMetaType<QList<PresetMetaData>>();
}

QStringList PresetListImpl::getPresetIDs(int categoryMask) const
{
    // The cast turns -1 into a mask with every bit set, which matches all kinds.
    return m_library->presetUuids(static_cast<unsigned int>(categoryMask));
}

PresetMetaData PresetListImpl::metaData(const QString& presetID) const
{
    const PresetDataList::PresetInfo* entry = m_library->find(presetID);
    if (entry == nullptr) {
        // An unknown id gives empty texts, rating 0 and isFactory false; callers that must tell
        // the difference use find first.
        return {};
    }
    // The values go by member order. The last one is the folder flag, not the type stored in the
    // file, so it agrees with what remove refuses.
    return PresetMetaData{entry->preset->presetName(), entry->preset->presetCategory(), entry->preset->rating(),
                          entry->fromFactoryFolder};
}

QList<PresetMetaData> PresetListImpl::getPresets(const QStringList& ids) const
{
    QList<PresetMetaData> out;
    for (const QString& id : ids) {
        // Skipping makes the result shorter than ids, so entries must not be matched to ids by
        // position.
        if (m_library->find(id) != nullptr) {
            out.append(metaData(id));
        }
    }
    return out;
}

bool PresetListImpl::remove(const QString& presetID)
{
    if (FILECACHE::failed(m_library->removePreset(presetID))) {
        return false;
    }
    // Sent once the preset and its file are gone; a slot that asks for this id finds nothing.
    emit presetsChanged(PresetListOperation::Remove, {{QStringLiteral("id"), presetID}});
    return true;
}

bool PresetListImpl::setMetaData(const QString& presetID, const QVariantMap& metaData)
{
    const PresetDataList::PresetInfo* entry = m_library->find(presetID);
    // Factory presets are shared stock and are left unchanged.
    if (entry == nullptr || entry->fromFactoryFolder) {
        return false;
    }
    bool changed = false;
    // "name" is the one key read; other keys in the map have no effect.
    if (metaData.contains(QStringLiteral("name")) &&
        !FILECACHE::failed(entry->preset->setPresetName(metaData.value(QStringLiteral("name")).toString()))) {
        changed = true;
        // The metadata is read again after the rename, so listeners get the new name. The
        // parameter hides the method of the same name, hence this->.
        emit presetsChanged(PresetListOperation::Modify,
                            {{QStringLiteral("id"), presetID},
                             {QStringLiteral("metaData"), QVariant::fromValue(this->metaData(presetID))}});
    }
    if (FILECACHE::failed(PresetDataList::exportToFile(m_library->userFolder(), *entry->preset, false))) {
        qCWarning(tkData) << "renamed preset not saved:" << presetID;
    }
    return changed;
}

std::future<bool> PresetListImpl::recall(const QString& deviceID, const QString& presetID)
{
    const PresetDataList::PresetInfo* entry = m_library->find(presetID);
    if (entry == nullptr) {
        return JSBridge::ready(false);
    }
    // False also when only some of the chunks failed, so the mixer may have changed all the same.
    return JSBridge::ready(!FILECACHE::failed(entry->preset->recall(deviceID)));
}

std::future<bool> PresetListImpl::save(const QString& deviceID, int categoryID, const QVariantMap& metaData)
{
    if (!Preset::isCategory(categoryID)) {
        return JSBridge::ready(false);
    }
    const QString name = metaData.value(QStringLiteral("name")).toString();
    if (FILECACHE::failed(m_library->addNewPreset(deviceID, categoryID, name, true))) {
        return JSBridge::ready(false);
    }
    // addNewPreset does not hand back the new uuid, so listeners are told to read the whole list
    // again.
    emit presetsChanged(PresetListOperation::Refresh, {});
    return JSBridge::ready(true);
}

}  // namespace Impl
}  // namespace PresetManagement

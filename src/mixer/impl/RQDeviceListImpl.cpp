/*
 * Passes the registry's ids to the screens and signals when a device is added or removed. No copy
 * of the ids is kept: deviceIDs asks the registry on each call.
 */
#include "mixer/impl/RQDeviceListImpl.h"

#include "mixer/device/DeviceRegistry.h"

RQDeviceListImpl::RQDeviceListImpl(Pexa::DeviceRegistry* registry) : m_registry(registry)
{
    if (m_registry != nullptr) {
        m_registry->observers().add(this);
    }
}

RQDeviceListImpl::~RQDeviceListImpl()
{
    if (m_registry != nullptr) {
        m_registry->observers().remove(this);
    }
}

QStringList RQDeviceListImpl::deviceIDs() const
{
    QStringList ids;
    if (m_registry == nullptr) {
        return ids;
    }
    for (std::string const& id : m_registry->ids()) {
        ids.append(QString::fromStdString(id));
    }
    return ids;
}

bool RQDeviceListImpl::scanning() const
{
    return false;
}

bool RQDeviceListImpl::startScan(const QVariantMap&)
{
    return false;
}

void RQDeviceListImpl::stopScan()
{
}

void RQDeviceListImpl::onDeviceAdded(std::shared_ptr<Pexa::AbstractDevice>)
{
    // The signal carries no ids; listeners fetch the new list through deviceIDs().
    emit deviceIDsChanged();
}

void RQDeviceListImpl::onDeviceRemoved(std::shared_ptr<Pexa::AbstractDevice>)
{
    emit deviceIDsChanged();
}

void RQDeviceListImpl::onRegistryDestroyed(Pexa::DeviceRegistry* registry)
{
    if (registry == m_registry) {
        // From here on deviceIDs returns an empty list, and the destructor no longer touches the
        // observer list of the destroyed registry.
        m_registry = nullptr;
    }
}

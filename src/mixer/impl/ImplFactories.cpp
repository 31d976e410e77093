// The six implementation factories the framework declares. Each returns a new object without
// parent, owned by the caller, or null when there is nothing to serve the key.

#include "framework/interfaces/RQDeviceImplFactory.h"
#include "framework/interfaces/RQDeviceListImplFactory.h"
#include "framework/interfaces/RQFirmwareUpdaterImplFactory.h"
#include "framework/interfaces/RQMeterDataAccessorImplFactory.h"
#include "framework/interfaces/RQParameterAccessorImplFactory.h"
#include "framework/interfaces/RQSystemImplFactory.h"
#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46Device.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/impl/ImplRegistry.h"
#include "mixer/impl/RQDeviceImpl_TK46.h"
#include "mixer/impl/RQDeviceImpl_TK46Virtual.h"
#include "mixer/impl/RQDeviceListImpl.h"
#include "mixer/impl/RQFirmwareUpdaterImpl_TK46.h"
#include "mixer/impl/RQMeterDataAccessorImpl_TK46.h"
#include "mixer/impl/RQParameterAccessorImpl_TK46.h"
#include "mixer/impl/RQSystemImpl.h"
#include "mixer/params/RQParamAttr.h"

#include <new>

namespace {

// The registry lock is held only inside find, for the look-up and the copy.
std::shared_ptr<Pexa::AbstractDevice> findDevice(QString const& deviceID)
{
    // An empty id stands for no device and is answered without touching the registry.
    if (deviceID.isEmpty()) {
        return nullptr;
    }
    // Read once into a local, so the null test and the call below use the same pointer even if the
    // backend clears ImplRegistry in between.
    Pexa::DeviceRegistry* registry = ImplRegistry::get();
    if (registry == nullptr) {
        return nullptr;
    }
    return registry->find(deviceID.toStdString());
}

} // namespace

// Looks the id up once and tries the two mixer classes in turn, because the registry hands out the
// common base class. The new object takes over the shared pointer and so keeps the mixer object
// alive even after the registry has dropped it.
RQDeviceAbstractImpl* RQDeviceImplFactory::createRQImpl(const QString& deviceID)
{
    std::shared_ptr<Pexa::AbstractDevice> const device = findDevice(deviceID);
    if (auto connected = Pexa::device_cast<TK46::TK46Device>(device)) {
        return new (std::nothrow) RQDeviceImpl_TK46(std::move(connected));
    }
    if (auto virtualDevice = Pexa::device_cast<TK46::TK46VirtualDevice>(device)) {
        return new (std::nothrow) RQDeviceImpl_TK46Virtual(std::move(virtualDevice));
    }
    return nullptr;
}

RQParameterAccessorAbstractImpl* RQParameterAccessorImplFactory::createRQImpl(const QString& deviceID,
                                                                              RQParamID::ID paramID)
{
    // Ids run from 0 to RQ_PARAM_ATTRS_TK46_COUNT - 1 and are tested before the look-up. The
    // unsigned cast catches negative values too: -1 becomes 4294967295 and is refused.
    if (static_cast<uint32_t>(paramID) >= RQ_PARAM_ATTRS_TK46_COUNT) {
        return nullptr;
    }
    std::shared_ptr<Pexa::AbstractDevice> const device = findDevice(deviceID);
    if (auto connected = Pexa::device_cast<TK46::TK46Device>(device)) {
        return new (std::nothrow) RQParameterAccessorImpl_TK46(std::move(connected), paramID);
    }
    if (auto virtualDevice = Pexa::device_cast<TK46::TK46VirtualDevice>(device)) {
        // One accessor class serves both mixers, whereas the device factory above picks a separate
        // class for each.
        return new (std::nothrow) RQParameterAccessorImpl_TK46(std::move(virtualDevice), paramID);
    }
    return nullptr;
}

RQMeterDataAccessorAbstractImpl* RQMeterDataAccessorImplFactory::createRQImpl(const QString& deviceID,
                                                                              RQMeterID::ID meterID)
{
    // NumberOfIDs is itself out of range; a negative id turns into a huge unsigned value and is
    // refused as well.
    if (static_cast<uint32_t>(meterID) >= static_cast<uint32_t>(RQMeterID::NumberOfIDs)) {
        return nullptr;
    }
    if (auto connected = Pexa::device_cast<TK46::TK46Device>(findDevice(deviceID))) {
        return new (std::nothrow) RQMeterDataAccessorImpl_TK46(std::move(connected), meterID);
    }
    // The virtual mixer has no meters.
    return nullptr;
}

RQFirmwareUpdaterAbstractImpl* RQFirmwareUpdaterImplFactory::createRQImpl(const QString& deviceID)
{
    // Only a connected mixer can be updated.
    if (Pexa::device_cast<TK46::TK46Device>(findDevice(deviceID))) {
        // The look-up only decides whether an updater is made. The updater gets the id, not the
        // pointer found, which is released as soon as the condition has been evaluated.
        return new (std::nothrow) RQFirmwareUpdaterImpl_TK46(deviceID);
    }
    return nullptr;
}

RQDeviceListAbstractImpl* RQDeviceListImplFactory::createRQImpl()
{
    // No null test is needed here: RQDeviceListImpl accepts a null registry and then lists
    // nothing, so the caller still gets a list object.
    return new (std::nothrow) RQDeviceListImpl(ImplRegistry::get());
}

RQSystemAbstractImpl* RQSystemImplFactory::createRQImpl()
{
    return new (std::nothrow) RQSystemImpl();
}

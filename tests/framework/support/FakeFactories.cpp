// The factories the framework's caches call, served from the fake backend.
#include "framework/interfaces/RQDeviceImplFactory.h"
#include "framework/interfaces/RQDeviceListImplFactory.h"
#include "framework/interfaces/RQFirmwareUpdaterImplFactory.h"
#include "framework/interfaces/RQMeterDataAccessorImplFactory.h"
#include "framework/interfaces/RQParameterAccessorImplFactory.h"
#include "framework/interfaces/RQSystemImplFactory.h"
#include "framework/support/FakeImpls.h"

using fake::Backend;

RQDeviceAbstractImpl* RQDeviceImplFactory::createRQImpl(const QString& deviceID) {
    Backend& b = Backend::instance();
    // Counted before the lookup, so a call that yields null counts too. Cache tests can thus tell
    // a reused implementation from a repeated request.
    ++b.deviceFactoryCalls;
    fake::Device* device = b.device(deviceID);
    return device ? new fake::DeviceImpl(deviceID, device) : nullptr;
}

RQFirmwareUpdaterAbstractImpl* RQFirmwareUpdaterImplFactory::createRQImpl(const QString& deviceID) {
    Backend& b = Backend::instance();
    ++b.updaterFactoryCalls;
    // Like the mixer: only a connected device (one with meters) can be updated.
    fake::Device* device = b.device(deviceID);
    // The whole && expression is the condition, so an unknown device gives null without hasMeters
    // being read.
    return device && device->hasMeters ? new fake::FirmwareUpdaterImpl(deviceID, device) : nullptr;
}

RQParameterAccessorAbstractImpl* RQParameterAccessorImplFactory::createRQImpl(const QString& deviceID,
                                                                              RQParamID::ID paramID) {
    Backend& b = Backend::instance();
    ++b.parameterFactoryCalls;
    fake::Device* device = b.device(deviceID);
    // Only the id range is checked, not whether the device has the parameter. An id in range but
    // absent from the device still gets an implementation, whose isAvailable() then returns false.
    if (!device || paramID < 0 || paramID >= RQParamID::NumberOfIDs)
        return nullptr;
    return new fake::ParameterImpl(deviceID, paramID, device);
}

RQMeterDataAccessorAbstractImpl* RQMeterDataAccessorImplFactory::createRQImpl(const QString& deviceID,
                                                                              RQMeterID::ID meterID) {
    Backend& b = Backend::instance();
    ++b.meterFactoryCalls;
    fake::Device* device = b.device(deviceID);
    // A meter without a stored reading is no reason to refuse: MeterImpl answers it with -1270.
    if (!device || !device->hasMeters || meterID < 0 || meterID >= RQMeterID::NumberOfIDs)
        return nullptr;
    return new fake::MeterImpl(deviceID, meterID, device);
}

RQDeviceListAbstractImpl* RQDeviceListImplFactory::createRQImpl() {
    Backend& b = Backend::instance();
    ++b.deviceListFactoryCalls;
    // No device is passed in, because the list implementation reads the ids from the backend at
    // each call.
    return b.offerDeviceList ? new fake::DeviceListImpl() : nullptr;
}

RQSystemAbstractImpl* RQSystemImplFactory::createRQImpl() {
    Backend& b = Backend::instance();
    ++b.systemFactoryCalls;
    // Switching offerSystem off affects later calls only; an implementation already handed out
    // keeps working.
    return b.offerSystem ? new fake::SystemImpl() : nullptr;
}

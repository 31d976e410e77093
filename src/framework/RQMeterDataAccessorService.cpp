/*
 * Looks up the cache slot of a device and meter pair and hands it to RQImplCache::acquire with a
 * callback that asks the factory for an implementation.
 */
#include "framework/RQMeterDataAccessorService.h"

#include "framework/interfaces/RQMeterDataAccessorImplFactory.h"

RQMeterDataAccessorService& RQMeterDataAccessorService::instance() {
    static RQMeterDataAccessorService service;
    return service;
}

std::shared_ptr<RQMeterDataAccessorAbstractImpl> RQMeterDataAccessorService::acquireImpl(const QString& deviceID, RQMeterID::ID meterID) {
    return RQImplCache::acquire(m_cache[deviceID][meterID],
                                [&] { return RQMeterDataAccessorImplFactory::createRQImpl(deviceID, meterID); });
}

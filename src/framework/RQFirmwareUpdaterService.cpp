/*
 * Hands out one implementation per device id, created by the factory on first request and shared
 * while someone holds it.
 */
#include "framework/RQFirmwareUpdaterService.h"

#include "framework/interfaces/RQFirmwareUpdaterImplFactory.h"

RQFirmwareUpdaterService& RQFirmwareUpdaterService::instance() {
    static RQFirmwareUpdaterService service;
    return service;
}

std::shared_ptr<RQFirmwareUpdaterAbstractImpl> RQFirmwareUpdaterService::acquireImpl(const QString& deviceID) {
    // operator[] adds an empty weak reference for a new id, which acquire treats like an expired
    // one.
    return RQImplCache::acquire(m_cache[deviceID], [&] { return RQFirmwareUpdaterImplFactory::createRQImpl(deviceID); });
}

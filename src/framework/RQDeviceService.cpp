/*
 * Hands out device implementations, one cache slot per id, so facades with equal ids can share
 * one.
 */
#include "framework/RQDeviceService.h"

#include "framework/interfaces/RQDeviceImplFactory.h"

RQDeviceService& RQDeviceService::instance() {
    static RQDeviceService service;
    return service;
}

std::shared_ptr<RQDeviceAbstractImpl> RQDeviceService::acquireImpl(const QString& deviceID) {
    return RQImplCache::acquire(m_cache[deviceID], [&] { return RQDeviceImplFactory::createRQImpl(deviceID); });
}

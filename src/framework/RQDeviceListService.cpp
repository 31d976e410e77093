/*
 * Hands out the shared list implementation through a weak pointer, so the service alone keeps
 * nothing alive and the factory serves later requests.
 */
#include "framework/RQDeviceListService.h"

#include "framework/RQImplCache.h"
#include "framework/interfaces/RQDeviceListImplFactory.h"

RQDeviceListService& RQDeviceListService::instance() {
    static RQDeviceListService service;
    return service;
}

std::shared_ptr<RQDeviceListAbstractImpl> RQDeviceListService::acquireImpl() {
    return RQImplCache::acquire(m_impl, [] { return RQDeviceListImplFactory::createRQImpl(); });
}

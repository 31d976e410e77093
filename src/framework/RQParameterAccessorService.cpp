/*
 * Finds the cache slot of a device and parameter pair and passes it to RQImplCache::acquire,
 * together with a callback that has the factory build the implementation.
 */
#include "framework/RQParameterAccessorService.h"

#include "framework/interfaces/RQParameterAccessorImplFactory.h"

RQParameterAccessorService& RQParameterAccessorService::instance() {
    static RQParameterAccessorService service;
    return service;
}

std::shared_ptr<RQParameterAccessorAbstractImpl> RQParameterAccessorService::acquireImpl(const QString& deviceID, RQParamID::ID paramID) {
    return RQImplCache::acquire(m_cache[deviceID][paramID],
                                [&] { return RQParameterAccessorImplFactory::createRQImpl(deviceID, paramID); });
}

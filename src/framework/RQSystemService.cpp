/*
 * Hands out one implementation that its users keep alive, since m_impl is only a weak reference to
 * it.
 */
#include "framework/RQSystemService.h"

#include "framework/RQImplCache.h"
#include "framework/interfaces/RQSystemImplFactory.h"

RQSystemService& RQSystemService::instance() {
    static RQSystemService service;
    return service;
}

std::shared_ptr<RQSystemAbstractImpl> RQSystemService::acquireImpl() {
    return RQImplCache::acquire(m_impl, [] { return RQSystemImplFactory::createRQImpl(); });
}

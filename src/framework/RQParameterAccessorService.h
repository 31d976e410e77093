#pragma once
#include <QString>
#include <memory>

#include "framework/RQImplCache.h"
#include "framework/interfaces/RQParameterAccessorAbstractImpl.h"

// Process-wide cache of RQParameterAccessorAbstractImpl by device id and RQParamID.
class RQParameterAccessorService {
public:
    static RQParameterAccessorService& instance();

    // The shared implementation for the key; empty when the factory has none.
    std::shared_ptr<RQParameterAccessorAbstractImpl> acquireImpl(const QString& deviceID, RQParamID::ID paramID);

private:
    RQParameterAccessorService() = default;
    RQImplCache::NestedMap<QString, RQParamID::ID, RQParameterAccessorAbstractImpl> m_cache;
};

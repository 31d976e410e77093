#pragma once
#include <QString>
#include <memory>

#include "framework/RQImplCache.h"
#include "framework/interfaces/RQMeterDataAccessorAbstractImpl.h"

// Process-wide cache of RQMeterDataAccessorAbstractImpl by device id and RQMeterID.
class RQMeterDataAccessorService {
public:
    static RQMeterDataAccessorService& instance();

    // The shared implementation for the key; empty when the factory has none.
    std::shared_ptr<RQMeterDataAccessorAbstractImpl> acquireImpl(const QString& deviceID, RQMeterID::ID meterID);

private:
    RQMeterDataAccessorService() = default;
    RQImplCache::NestedMap<QString, RQMeterID::ID, RQMeterDataAccessorAbstractImpl> m_cache;
};

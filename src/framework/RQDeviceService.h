#pragma once
#include <QString>
#include <memory>

#include "framework/RQImplCache.h"
#include "framework/interfaces/RQDeviceAbstractImpl.h"

// Process-wide cache of RQDeviceAbstractImpl by device id.
class RQDeviceService {
public:
    static RQDeviceService& instance();

    // The shared implementation for the id; empty when the factory has none.
    std::shared_ptr<RQDeviceAbstractImpl> acquireImpl(const QString& deviceID);

private:
    RQDeviceService() = default;
    RQImplCache::Map<QString, RQDeviceAbstractImpl> m_cache;
};

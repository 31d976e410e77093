#pragma once
#include <QString>
#include <memory>

#include "framework/RQImplCache.h"
#include "framework/interfaces/RQFirmwareUpdaterAbstractImpl.h"

// Process-wide cache of RQFirmwareUpdaterAbstractImpl by device id.
class RQFirmwareUpdaterService {
public:
    static RQFirmwareUpdaterService& instance();

    // The shared implementation for the id; empty when the factory has none.
    std::shared_ptr<RQFirmwareUpdaterAbstractImpl> acquireImpl(const QString& deviceID);

private:
    RQFirmwareUpdaterService() = default;
    RQImplCache::Map<QString, RQFirmwareUpdaterAbstractImpl> m_cache;
};

#pragma once
#include <memory>

#include "framework/interfaces/RQDeviceListAbstractImpl.h"

// Process-wide holder of the one shared RQDeviceListAbstractImpl.
class RQDeviceListService {
public:
    static RQDeviceListService& instance();

    // The shared implementation; empty when the factory has none.
    std::shared_ptr<RQDeviceListAbstractImpl> acquireImpl();

private:
    RQDeviceListService() = default;
    std::weak_ptr<RQDeviceListAbstractImpl> m_impl;
};

#pragma once
#include <memory>

#include "framework/interfaces/RQSystemAbstractImpl.h"

// Process-wide holder of the one shared RQSystemAbstractImpl.
class RQSystemService {
public:
    static RQSystemService& instance();

    // The shared implementation; empty when the factory has none.
    std::shared_ptr<RQSystemAbstractImpl> acquireImpl();

private:
    RQSystemService() = default;
    std::weak_ptr<RQSystemAbstractImpl> m_impl;
};

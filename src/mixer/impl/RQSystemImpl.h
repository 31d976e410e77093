#pragma once
// The framework-wide system object: passes events through; its status is never set.

#include "framework/interfaces/RQSystemAbstractImpl.h"

class RQSystemImpl : public RQSystemAbstractImpl {
public:
    RQSystemImpl() = default;
    ~RQSystemImpl() override = default;

    bool sendEvent(RQSystemEventID::ID eventID, const QVariantMap& options) override;
    RQSystemStatus::Status status() const override;

private:
    int32_t const m_status = RQSystemStatus::InvalidStatus;
};

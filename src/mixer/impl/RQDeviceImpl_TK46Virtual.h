/*
 * Declares the counterpart of RQDeviceImpl_TK46 for the virtual mixer, chosen by
 * RQDeviceImplFactory when the id belongs to a TK46VirtualDevice. It has no observer base, since
 * its status and version are constants.
 */
#pragma once
// The virtual mixer as the screens see it: always connected, no firmware version.

#include "framework/interfaces/RQDeviceAbstractImpl.h"

#include <memory>

namespace TK46 {
class TK46VirtualDevice;
}

class RQDeviceImpl_TK46Virtual : public RQDeviceAbstractImpl {
public:
    // device must be present.
    explicit RQDeviceImpl_TK46Virtual(std::shared_ptr<TK46::TK46VirtualDevice> device);
    ~RQDeviceImpl_TK46Virtual() override;

    bool isAvailable() const override;
    QString deviceName() const override;
    QString modelID() const override;
    QString version() const override;
    QVariantMap metaData() const override;
    DeviceStatus status() const override;
    QVariantMap statusOptions() const override;
    void setMetaData(const QVariantMap& metaData) override;
    bool requestConnect(const QVariantMap& options) override;
    bool disconnect() override;
    bool sendEvent(RQDeviceEventID::ID eventID, const QVariantMap& options) override;

private:
    // Shared ownership keeps the virtual mixer object alive for as long as this object exists,
    // whatever the registry holds by then.
    std::shared_ptr<TK46::TK46VirtualDevice> const m_device;
};

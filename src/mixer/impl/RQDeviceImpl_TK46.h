/*
 * Declares an adapter that shares ownership of one TK46Device and listens to it from construction
 * to destruction. The observer base is private, so reports arrive through the device's observer
 * list and not through calls from users of this class. Reports about another device are ignored.
 */
#pragma once
// The connected mixer as the screens see it: model, firmware version and connection status.

#include "framework/interfaces/RQDeviceAbstractImpl.h"
#include "mixer/device/ITK46DeviceObserver.h"

#include <memory>

class RQDeviceImpl_TK46 : public RQDeviceAbstractImpl, private TK46::ITK46DeviceObserver {
public:
    // device must be present.
    explicit RQDeviceImpl_TK46(std::shared_ptr<TK46::TK46Device> device);
    ~RQDeviceImpl_TK46() override;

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
    void onStateChanged(TK46::TK46Device* device, TK46::DeviceState const& state) override;
    void onFirmwareVersionChanged(TK46::TK46Device* device) override;
    void updateVersion();

    // Fixed for the object's lifetime, because the destructor must deregister from the same device
    // the constructor registered with.
    std::shared_ptr<TK46::TK46Device> const m_device;
    // Holds the MAIN firmware version, or "----" while the device reports none.
    QString m_version;
};
